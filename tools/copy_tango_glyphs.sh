#!/bin/sh
# Copies the button pictures from Debian's tango-icon-theme (public domain) into
# resources/glyphs/. Pictures the theme lacks are drawn in document/gui/dialog_glyphs.cpp (the
# OK check mark) and document/gui/preview_glyphs.cpp (zoom, fit, print current page, PDF).
set -e
tango=${TANGO_DIR:-/usr/share/icons/Tango}
out=$(dirname "$0")/../resources/glyphs
mkdir -p "$out"
for size in 16 32; do
  cp "$tango/${size}x${size}/actions/process-stop.png" "$out/cancel-$size.png"
  cp "$tango/${size}x${size}/actions/go-top.png" "$out/page-first-$size.png"
  cp "$tango/${size}x${size}/actions/go-up.png" "$out/page-previous-$size.png"
  cp "$tango/${size}x${size}/actions/go-down.png" "$out/page-next-$size.png"
  cp "$tango/${size}x${size}/actions/go-bottom.png" "$out/page-last-$size.png"
  cp "$tango/${size}x${size}/actions/document-print.png" "$out/print-$size.png"
  cp "$tango/${size}x${size}/mimetypes/text-x-generic.png" "$out/text-file-$size.png"
  # A link to the office document picture in the theme; cp follows it.
  cp "$tango/${size}x${size}/mimetypes/x-office-document.png" "$out/word-file-$size.png"
done
