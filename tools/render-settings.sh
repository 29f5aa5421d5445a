#!/bin/sh
# Renders the settings screen (plain, with the language list, logged in) and the theme chooser in both themes,
# three languages and four window shapes (the portrait layout, tall, square and landscape) to PNG files in the
# folder given. Usage: tools/render-settings.sh OUT_DIR [BUILD_DIR]
set -eu
out=${1:?usage: render-settings.sh OUT_DIR [BUILD_DIR]}
build=${2:-build}
mkdir -p "$out"
for theme in 1 2; do
  for lang in en zh ja; do
    "$build/tools/render/tenfold_render_settings" "$out" "$theme" "$lang"
    for size in 720x1440 900x900 1280x720; do
      "$build/tools/render/tenfold_render_settings" "$out" "$theme" "$lang" "$size"
    done
  done
done
ls "$out"
