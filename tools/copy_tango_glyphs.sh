#!/bin/sh
# Copies the dialog button pictures from Debian's tango-icon-theme (public domain) into
# resources/glyphs/. Pictures the theme lacks (the OK check mark) are drawn in
# document/gui/dialog_glyphs.cpp.
set -e
tango=${TANGO_DIR:-/usr/share/icons/Tango}
out=$(dirname "$0")/../resources/glyphs
mkdir -p "$out"
for size in 16 32; do
  cp "$tango/${size}x${size}/actions/process-stop.png" "$out/cancel-$size.png"
done
