#!/usr/bin/env bash
# Generates resources/tablas/tzdata.zi.txt, the time-zone rules read by the zone engine.
#
# Input:   Debian package tzdata 2026f-0+deb12u1 (Architecture: all), file
#          /usr/share/zoneinfo/tzdata.zi (first line "# version 2026f"; Debian builds it with
#          backzone and zone.tab, so it has the richer pre-1970 history of many zones).
# Licence: the IANA time-zone database is in the public domain.
# Output:  a verbatim copy of that file (LF line ends, no transformation).
#
#   tools/gen_tzdata.sh                 downloads the package with apt-get into a temporary folder
#   tools/gen_tzdata.sh --deb FILE.deb  uses a package file already downloaded
#   tools/gen_tzdata.sh --out DIR       writes DIR/tzdata.zi.txt instead
#
# The copy is checked against the pinned sha256 of the source file, so a re-run either
# reproduces the committed file byte for byte or stops.
set -euo pipefail

TZDATA_VERSION=2026f-0+deb12u1
ZI_VERSION_LINE="# version 2026f"
SOURCE_SHA256=1708f2c388c5b602defbc56eba3237a9615f8cd28dbbf2f58d7534ff434af5a6

repo=$(cd "$(dirname "$0")/.." && pwd)
out_dir="$repo/resources/tablas"
deb=""
while (($#)); do
  case "$1" in
    --deb) deb=$2; shift 2 ;;
    --out) out_dir=$2; shift 2 ;;
    *) echo "usage: $0 [--deb FILE.deb] [--out DIR]" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# apt-get drops to the _apt user for downloads; let it write here.
chmod 0777 "$work"

if [[ -z "$deb" ]]; then
  (cd "$work" && apt-get download -q "tzdata=$TZDATA_VERSION" >/dev/null)
  deb=$(ls "$work"/tzdata_*.deb)
fi
got_version=$(dpkg-deb -f "$deb" Version)
if [[ "$got_version" != "$TZDATA_VERSION" ]]; then
  echo "error: $deb is tzdata $got_version, expected $TZDATA_VERSION" >&2
  exit 1
fi
dpkg-deb -x "$deb" "$work/root"
src="$work/root/usr/share/zoneinfo/tzdata.zi"

first_line=$(head -n 1 "$src")
if [[ "$first_line" != "$ZI_VERSION_LINE" ]]; then
  echo "error: first line is '$first_line', expected '$ZI_VERSION_LINE'" >&2
  exit 1
fi
got_sha=$(sha256sum "$src" | cut -d' ' -f1)
if [[ "$got_sha" != "$SOURCE_SHA256" ]]; then
  echo "error: tzdata.zi sha256 $got_sha, expected $SOURCE_SHA256" >&2
  exit 1
fi

mkdir -p "$out_dir"
tmp_out="$out_dir/.tzdata.zi.txt.tmp"
cp "$src" "$tmp_out"
mv "$tmp_out" "$out_dir/tzdata.zi.txt"

zones=$(grep -c '^Z ' "$src")
links=$(grep -c '^L ' "$src")
rules=$(grep -c '^R ' "$src")
echo "tzdata.zi.txt: $first_line, $(wc -l <"$src") lines, $zones zones, $links links, $rules rules"
echo "sha256 $got_sha  tzdata.zi.txt"
