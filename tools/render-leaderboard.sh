#!/bin/sh
# Renders the menu's rank widget and the leaderboard (global list, its end with the invite button, the friend
# tab's login offer) in both themes, three languages and four window shapes (the 720x1280 portrait, tall,
# square and landscape) to PNG files in the folder given. Usage: tools/render-leaderboard.sh OUT_DIR [BUILD_DIR]
set -eu
out=${1:?usage: render-leaderboard.sh OUT_DIR [BUILD_DIR]}
build=${2:-build}
mkdir -p "$out"
for theme in 1 2; do
  for lang in en zh ja; do
    "$build/tools/render/tenfold_render_leaderboard" "$out" "$theme" "$lang"
    for size in 720x1440 900x900 1280x720; do
      "$build/tools/render/tenfold_render_leaderboard" "$out" "$theme" "$lang" "$size"
    done
  done
done
ls "$out"
