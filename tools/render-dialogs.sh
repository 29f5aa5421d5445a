#!/bin/sh
# Renders every dialog, the main menu, the statistics, achievement and reward screens and the rating prompt in both themes,
# three languages and every window shape to PNG files in the folder given.
# Usage: tools/render-dialogs.sh OUT_DIR [BUILD_DIR]
# Every window shape a player may have: the 720 x 1280 portrait the layout is drawn for (files without a
# size), 16:9 landscape, square, and taller portraits down to 9:21 (SHAPES="..." picks others).
set -eu
out=${1:?usage: render-dialogs.sh OUT_DIR [BUILD_DIR]}
build=${2:-build}
mkdir -p "$out"
shapes=${SHAPES:-"portrait 1280x720 900x900 720x1440 700x1380 720x1680"}
for theme in 1 2; do
  for lang in en zh ja; do
    for shape in $shapes; do
      if [ "$shape" = portrait ]; then
        "$build/tools/render/tenfold_render_dialogs" "$out" "$theme" "$lang"
      else
        "$build/tools/render/tenfold_render_dialogs" "$out" "$theme" "$lang" "$shape"
      fi
    done
  done
done
ls "$out"
