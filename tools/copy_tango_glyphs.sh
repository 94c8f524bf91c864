#!/bin/sh
# Copies the button pictures from Debian's tango-icon-theme (public domain): the document
# engine's into resources/glyphs/, the program windows' into resources/buttons/ under their
# Tango names. Pictures the theme lacks are drawn in document/gui/dialog_glyphs.cpp (the OK
# check mark), document/gui/preview_glyphs.cpp (zoom, fit, print current page, PDF) and
# app/button_glyphs.cpp (eye, card, coins).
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

# The windows' buttons. Print, text and office document are the ones above, not copied twice.
out=$(dirname "$0")/../resources/buttons
mkdir -p "$out"
for size in 16 32; do
  for name in actions/go-first actions/go-previous actions/go-next actions/go-last actions/go-up \
      actions/go-down actions/go-home actions/media-playback-start actions/media-seek-backward \
      actions/media-seek-forward actions/document-open actions/document-save \
      actions/document-print-preview actions/document-properties actions/edit-delete \
      actions/edit-clear actions/edit-copy actions/list-add actions/list-remove \
      actions/system-search actions/view-refresh actions/system-log-out \
      mimetypes/x-office-spreadsheet apps/internet-web-browser status/dialog-information \
      actions/appointment-new; do
    cp "$tango/${size}x${size}/$name.png" "$out/$(basename "$name")-$size.png"
  done
done
