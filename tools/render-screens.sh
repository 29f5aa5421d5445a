#!/bin/sh
# Renders the loading screen, the main menu and the quit question in both themes and three languages to
# PNG files in the folder given. Usage: tools/render-screens.sh OUT_DIR [BUILD_DIR]
set -eu
out=${1:?usage: render-screens.sh OUT_DIR [BUILD_DIR]}
build=${2:-build}
mkdir -p "$out"
for theme in 1 2; do
  for lang in en zh ja; do
    "$build/tools/render/tenfold_render_screens" "$out" "$theme" "$lang"
  done
done
ls "$out"
