#!/bin/sh
# Renders the board effects (crossing out, row clear, explosion, flying digit) mid-play in both themes to
# PNG files in the folder given. Usage: tools/render-effects.sh OUT_DIR [BUILD_DIR]
set -eu
out=${1:?usage: render-effects.sh OUT_DIR [BUILD_DIR]}
build=${2:-build}
mkdir -p "$out"
for theme in 1 2; do
  "$build/tools/render-effects/tenfold_render_effects" "$out" "$theme"
done
ls "$out"
