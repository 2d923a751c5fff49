#!/usr/bin/env bash
# Writes the vector-font files of data/ (fontdxf.def, fontscr.def, fontbit.def) from Debian's
# hershey-fonts-data (stroke glyphs) and fonts-liberation2 (widths, measured with Qt). Run by
# hand from the repository's root after changing scripts/genera_font.cpp, then commit data/.
# The build folder is the first argument (default: build-test).
set -euo pipefail
BUILD="${1:-build-test}"
[ -f "$BUILD/build.ninja" ] || cmake -S . -B "$BUILD" -G Ninja
cmake --build "$BUILD" --target genera_font
QT_QPA_PLATFORM=offscreen "$BUILD/genera_font" \
  /usr/share/hershey-fonts/rowmans.jhf \
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf \
  data
