#!/bin/sh
# Takes the picture of the main window shown in the README, under Xvfb with a private home
# (a first run) and a fixed moment, so that it can be taken again after a change:
#
#   tools/screenshot_main_window.sh [PROGRAM] [OUT.png] [LANG]
#
# PROGRAM defaults to build/bin/Merivant, OUT.png to docs/main-window.png and LANG (the
# system language the first run takes) to es_ES.UTF-8.
set -eu
cd "$(dirname "$0")/.."
programa=${1:-build/bin/Merivant}
salida=${2:-docs/main-window.png}
idioma=${3:-es_ES.UTF-8}
hogar=$(mktemp -d)
trap 'rm -rf "$hogar"' EXIT
mkdir -p "$hogar/run" && chmod 700 "$hogar/run"
env -u WAYLAND_DISPLAY HOME="$hogar" XDG_CONFIG_HOME="$hogar/config" XDG_DATA_HOME="$hogar/data" \
  XDG_CACHE_HOME="$hogar/cache" XDG_RUNTIME_DIR="$hogar/run" LANG="$idioma" LC_ALL= TZ=Europe/Madrid \
  QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
  xvfb-run -a -s "-screen 0 1280x900x24" "$programa" --at 1984-07-09T21:05 --screenshot "$salida" >/dev/null
echo "$salida"
