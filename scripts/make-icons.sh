#!/usr/bin/env bash
# Renders the program's icon from its SVG into the PNG sizes of the hicolor
# theme, in the theme's own folder layout (installed as it is, and built
# into the program as its window icon). Run it after editing the SVG and
# commit the PNGs with it. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../assets/icons/hicolor"

if ! command -v rsvg-convert >/dev/null; then
  echo "make-icons: rsvg-convert not found; install librsvg2-bin" >&2
  exit 1
fi

for size in 16 24 32 48 64 128 256; do
  folder="${size}x${size}/apps"
  mkdir -p "$folder"
  rsvg-convert --width "$size" --height "$size" --output "$folder/kelvo-timer.png" scalable/apps/kelvo-timer.svg
  echo "make-icons: $folder/kelvo-timer.png"
done
