#!/bin/sh
# Renders every screen the game has, in both themes and three languages, to PNG files
# in one folder per script under OUT_DIR. Usage: tools/render-all.sh OUT_DIR [BUILD_DIR]
set -eu
out=${1:?usage: render-all.sh OUT_DIR [BUILD_DIR]}
build=${2:-build}
here=$(dirname "$0")
for part in screens dialogs game effects toast adverts settings guide; do
  sh "$here/render-$part.sh" "$out/$part" "$build" >/dev/null
  echo "$out/$part: $(ls "$out/$part" | wc -l) frames"
done
