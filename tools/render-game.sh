#!/bin/sh
# Renders the game screen of every mode (Classic, Dynamic, Easy, Survival) in both themes and three
# languages to PNG files in the folder given, and in a wide desktop window. Usage: tools/render-game.sh OUT_DIR [BUILD_DIR]
set -eu
out=${1:?usage: render-game.sh OUT_DIR [BUILD_DIR]}
build=${2:-build}
mkdir -p "$out"
for theme in 1 2; do
  for lang in en zh ja; do
    "$build/tools/render-game/tenfold_render_game" "$out" "$theme" "$lang"
  done
  # A desktop window pulled wide keeps the portrait layout between bands.
  "$build/tools/render-game/tenfold_render_game" "$out" "$theme" en 1280x800
done
ls "$out"
