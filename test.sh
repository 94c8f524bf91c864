#!/usr/bin/env bash
# Installs what is missing, builds the test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh --test
jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMERIVANT_TESTS=ON -DMERIVANT_SANITIZE=ON -DMERIVANT_BENCH=ON
cmake --build build-test --parallel "$jobs"
cd build-test
ctest --output-on-failure --parallel "$jobs" "$@"
