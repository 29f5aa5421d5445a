#!/bin/sh
# Renders the board effects (crossing out, row clear, explosion, flying digit, effects on the board's edges,
# the sparkles of a won board) mid-play in both themes and three languages, in the 720 x 1280 portrait and in
# tall, square and landscape windows, to PNG files in the folder given.
# Usage: tools/render-effects.sh OUT_DIR [BUILD_DIR]   (SHAPES="..." picks other window shapes)
set -eu
out=${1:?usage: render-effects.sh OUT_DIR [BUILD_DIR]}
build=${2:-build}
mkdir -p "$out"
shapes=${SHAPES:-"portrait 720x1440 900x900 1280x720"}
for theme in 1 2; do
  for lang in en zh ja; do
    for shape in $shapes; do
      if [ "$shape" = portrait ]; then
        "$build/tools/render-effects/tenfold_render_effects" "$out" "$theme" "$lang"
      else
        "$build/tools/render-effects/tenfold_render_effects" "$out" "$theme" "$lang" "$shape"
      fi
    done
  done
done
ls "$out"
