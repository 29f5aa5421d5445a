#!/bin/sh
# Renders the advert screens (the interstitial notice, the prop offers) in both themes, three languages and
# three window shapes (tall, square, landscape) to PNG files in the folder given.
# Usage: tools/render-adverts.sh OUT_DIR [BUILD_DIR]
set -eu
out=${1:?usage: render-adverts.sh OUT_DIR [BUILD_DIR]}
build=${2:-build}
mkdir -p "$out"
for theme in 1 2; do
  for lang in en zh ja; do
    for size in 720x1440 900x900 1280x720; do
      "$build/tools/render/tenfold_render_adverts" "$out" "$theme" "$lang" "$size"
    done
  done
done
ls "$out"
