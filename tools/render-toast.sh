#!/bin/sh
# Renders a short and a long toast over the main menu in both themes and three languages to PNG files in the
# folder given. Usage: tools/render-toast.sh OUT_DIR [BUILD_DIR]
set -eu
out=${1:?usage: render-toast.sh OUT_DIR [BUILD_DIR]}
build=${2:-build}
mkdir -p "$out"
for theme in 1 2; do
  for lang in en zh ja; do
    "$build/tools/render-toast/tenfold_render_toast" "$out" "$theme" "$lang"
  done
done
ls "$out"
