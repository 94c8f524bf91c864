#!/usr/bin/env bash
# Builds the Debian package of Merivant: installs what is missing, configures a Release build
# with Debian's hardening flags (MERIVANT_HARDENING) in a temporary folder, builds it, packages
# it with cpack and moves the package into the output folder (the current one unless --out DIR
# is given). Prints the package's path last.
#   tools/make_deb.sh [--out DIR] [--keep-build]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
out=$PWD
keep=no
while (($#)); do
  case $1 in
    --out) out=$2; shift 2 ;;
    --keep-build) keep=yes; shift ;;
    *) echo "usage: $0 [--out DIR] [--keep-build]" >&2; exit 2 ;;
  esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

"$source_dir/tools/install-deps.sh" --package >&2

work=$(mktemp -d "${TMPDIR:-/tmp}/merivant-deb.XXXXXX")
if [[ $keep == no ]]; then trap 'rm -rf "$work"' EXIT; fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERIVANT_HARDENING=ON \
  -DCMAKE_INSTALL_PREFIX=/usr "${launcher[@]}" >&2
cmake --build "$work/build" --parallel "$(nproc)" >&2
(cd "$work/build" && cpack -G DEB -B "$work/package") >&2

debs=("$work"/package/merivant_*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f ${debs[0]} ]]; then
  echo "make_deb.sh: cpack made no package" >&2
  exit 1
fi
mv -f "${debs[0]}" "$out/"
[[ $keep == yes ]] && echo "build kept in $work/build" >&2
echo "$out/$(basename "${debs[0]}")"
