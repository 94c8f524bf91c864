#!/usr/bin/env bash
# Installs what is missing, builds Merivant (Release, with Debian's hardening flags as the
# package is) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERIVANT_HARDENING=ON
cmake --build build --parallel
exec build/bin/Merivant "$@"
