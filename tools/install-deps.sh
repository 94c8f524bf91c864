#!/usr/bin/env bash
# Installs the Debian packages the build (and, with --test, the test suite) needs.
# Only missing packages are installed, so a second run costs a dpkg query. --package adds what
# tools/make_deb.sh needs.
set -euo pipefail

# dpkg-dev: dpkg-buildflags gives the Release build its hardening flags.
packages=(
  cmake ninja-build g++ pkg-config dpkg-dev
  qt6-base-dev qt6-base-dev-tools
  qt6-translations-l10n
  libsqlcipher-dev
  libhpdf-dev zlib1g-dev libpng-dev
  libcups2-dev
  ca-certificates
  fonts-liberation2 fonts-dejavu-core
)
test_packages=(
  libgtest-dev libbenchmark-dev
  tzdata xvfb xauth poppler-utils
  openbox xdotool
  python3
  swetest swe-basic-data swe-standard-data
  desktop-file-utils
  # The printing tests' own print service: cupsd, lpadmin, lpoptions.
  cups-daemon cups-client
)
# What tools/make_deb.sh needs beyond the build, and the package test's checkers.
package_packages=(
  file
)
package_test_packages=(
  lintian appstream man-db
)

wanted=("${packages[@]}")
case "${1:-}" in
  --test) wanted+=("${test_packages[@]}" "${package_packages[@]}" "${package_test_packages[@]}") ;;
  --package) wanted+=("${package_packages[@]}") ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
