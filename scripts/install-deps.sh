#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing the
# timer needs. Does nothing when all are present.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config googletest libgtest-dev
  qt6-base-dev libsdl2-dev libsndfile1-dev libx11-dev libxrandr-dev libxss-dev
  qt6-websockets-dev libqrencode-dev
  # style checks run by the test command
  clang-format clang-tidy
  # run
  qt6-qpa-plugins fonts-noto-cjk
  # tests: X servers, input, mode changes, the Windows cross-build, the fuzzer
  xvfb xserver-xorg-core xserver-xorg-video-dummy xdotool x11-xserver-utils x11-utils
  # tests: a window manager, as on a desktop
  openbox
  g++-mingw-w64-x86-64 clang libclang-rt-14-dev
  # tests: the remote pages in a real browser
  chromium
  # tests: reading the remote address back from its QR code
  zbar-tools
  # tests: a sound server whose outputs come and go
  pulseaudio pulseaudio-utils
  # tests: building and checking the Debian package
  dpkg-dev desktop-file-utils
  # benchmarks: a session bus of their own
  dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages; run this first:" >&2
  echo "sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
