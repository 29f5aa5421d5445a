#!/bin/sh
# Renders the tutorial (the finger and marked cells at every scripted merge, the free board, the win screen)
# and the Easy explanation in both themes, three languages and three window shapes besides the portrait one
# (tall 720x1440, square 900x900, landscape 1280x720) to PNG files in the folder given.
# Usage: tools/render-guide.sh OUT_DIR [BUILD_DIR]
set -eu
out=${1:?usage: render-guide.sh OUT_DIR [BUILD_DIR]}
build=${2:-build}
mkdir -p "$out"
for theme in 1 2; do
  for lang in en zh ja; do
    "$build/tools/render/tenfold_render_guide" "$out" "$theme" "$lang"
    for size in 720x1440 900x900 1280x720; do
      "$build/tools/render/tenfold_render_guide" "$out" "$theme" "$lang" "$size"
    done
  done
done
ls "$out"
