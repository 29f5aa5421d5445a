#!/usr/bin/env bash
# Builds the Debian package from an already built tree, validates its AppStream file, unpacks it into a
# temporary root (dpkg -x) and starts the unpacked game headless from there. Usage: bash tools/check-package.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

(cd "$build" && cpack -G DEB -B "$root/out" >"$root/cpack.log") || { cat "$root/cpack.log"; exit 1; }
deb="$(ls "$root"/out/tenfold_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "package: $(basename "$deb")"
echo "depends: $depends"
for lib in libsdl2 libsdl2-mixer libsdl2-image libpango libcairo2 librsvg2 libsqlite3 libcurl; do
  grep -q "$lib" <<<"$depends" || { echo "check-package: Depends lacks $lib" >&2; exit 1; }
done

dpkg -x "$deb" "$root/fs"
# The mixer, the picture codecs and libcurl are opened when first needed: the binary must not link them, or
# start-up maps and relocates them again.
needed="$(readelf -d "$root/fs/usr/bin/tenfold" | grep NEEDED || true)"
for lib in libSDL2_mixer libSDL2_image libcurl; do
  if grep -q "$lib" <<<"$needed"; then echo "check-package: tenfold links $lib at start" >&2; exit 1; fi
done
id="$(ls "$root"/fs/usr/share/applications/ | sed 's/\.desktop$//')"
appstreamcli validate --no-net "$root/fs/usr/share/metainfo/$id.metainfo.xml"
test -f "$root/fs/usr/share/icons/hicolor/scalable/apps/$id.svg"
test -f "$root/fs/usr/share/icons/hicolor/256x256/apps/$id.png"
test -f "$root/fs/usr/share/tenfold/Sound/btn.wav"

(cd "$root" && ./fs/usr/bin/tenfold --headless --frames 60 --screenshot "$root/frame.png" \
  --data-dir "$root/data" --config-dir "$root/config" >"$root/stdout.txt")
test -s "$root/frame.png" || { echo "check-package: the unpacked game wrote no frame" >&2; exit 1; }
test ! -s "$root/stdout.txt" || { echo "check-package: the unpacked game printed on stdout:" >&2; cat "$root/stdout.txt" >&2; exit 1; }
echo "check-package: the unpacked package starts and draws"
