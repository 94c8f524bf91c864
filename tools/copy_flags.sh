#!/bin/sh
# Copies the flags of the four interface languages from Debian's famfamfam-flag-png (public
# domain) into resources/flags/: Spanish, Catalan, French and English.
set -e
flags=${FLAGS_DIR:-/usr/share/flags/countries/16x11}
out=$(dirname "$0")/../resources/flags
mkdir -p "$out"
for name in es catalonia fr gb; do
  cp "$flags/$name.png" "$out/$name.png"
done
