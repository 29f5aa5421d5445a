#!/bin/sh
# Renders every dialog, the main menu, the statistics, achievement and reward screens and the rating prompt in both themes and three
# languages to PNG files in the folder given. Usage: tools/render-dialogs.sh OUT_DIR [BUILD_DIR]
set -eu
out=${1:?usage: render-dialogs.sh OUT_DIR [BUILD_DIR]}
build=${2:-build}
mkdir -p "$out"
for theme in 1 2; do
  for lang in en zh ja; do
    "$build/tools/render/tenfold_render_dialogs" "$out" "$theme" "$lang"
  done
done
ls "$out"
