#!/usr/bin/env bash
# Renders the program's icon from its SVG into the PNG sizes of the hicolor
# theme, in the theme's own folder layout (installed as it is, and built
# into the program as its window icon). Run it after editing the SVG and
# commit the PNGs with it, and the Windows icon (assets/icons/kelvo-timer.ico,
# every size in one file) made from them. Needs rsvg-convert and icotool
# (Debian: librsvg2-bin, icoutils).
set -euo pipefail
cd "$(dirname "$0")/../assets/icons/hicolor"

for tool in rsvg-convert:librsvg2-bin icotool:icoutils; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "make-icons: ${tool%%:*} not found; install ${tool#*:}" >&2
    exit 1
  fi
done

for size in 16 24 32 48 64 128 256; do
  folder="${size}x${size}/apps"
  mkdir -p "$folder"
  rsvg-convert --width "$size" --height "$size" --output "$folder/kelvo-timer.png" scalable/apps/kelvo-timer.svg
  echo "make-icons: $folder/kelvo-timer.png"
done

# Windows keeps the large size as PNG inside the .ico.
icotool --create --output ../kelvo-timer.ico \
  {16x16,24x24,32x32,48x48,64x64,128x128}/apps/kelvo-timer.png --raw=256x256/apps/kelvo-timer.png
echo "make-icons: ../kelvo-timer.ico"
