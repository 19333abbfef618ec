#!/usr/bin/env bash
# Installs the Debian 12 packages the timer needs, and does nothing when all
# are present:
#   install-deps.sh run    building and running the program (scripts/run.sh)
#   install-deps.sh test   all of that, and what the tests, the checks and
#                          the benchmarks need (scripts/test.sh); the default
#   install-deps.sh windows what the Windows program's build needs
#                          (scripts/windows.sh): the cross compilers, the host
#                          Qt tools, CryptoJS, Wine and NSIS, and 32-bit
#                          Wine beside the 64-bit one, which the installer
#                          (a 32-bit program) needs to run in its tests
set -euo pipefail

run_packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
  # Qt's own platform plugin for a Wayland session (else it runs through XWayland)
  qt6-wayland
  libsdl2-dev libsndfile1-dev libx11-dev libxrandr-dev libxss-dev libqrencode-dev
  # keeping the screen on under Wayland: the idle-inhibit protocol's XML, the
  # scanner that makes its client code, the client library, and Qt's private
  # headers that hand over a window's wl_surface
  libwayland-dev wayland-protocols libwayland-bin qt6-base-private-dev
  # the remote pages' HMAC script, built into the program
  libjs-cryptojs
  fonts-noto-cjk
)

test_packages=(
  googletest libgtest-dev
  # style checks
  clang-format clang-tidy
  # X servers, input, mode changes
  xvfb xserver-xorg-core xserver-xorg-video-dummy xdotool x11-xserver-utils x11-utils
  # a window manager, as on a desktop; what a screen reader reads
  openbox at-spi2-core libglib2.0-bin
  # clang and its runtime for the fuzzer
  clang libclang-rt-14-dev
  # the Windows libraries built with mingw-w64 and run under Wine as a
  # Chinese Windows (a zh_CN locale made from the locale sources)
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 locales
  # the remote pages in a real browser, driven over its DevTools WebSocket
  chromium qt6-websockets-dev
  # reading the remote address back from its QR code
  zbar-tools
  # IPv6 prefixes routed to loopback in a network namespace of a test's own
  iproute2
  # a sound server whose outputs come and go
  pulseaudio pulseaudio-utils
  # building and checking the Debian package
  dpkg-dev desktop-file-utils
  # benchmarks: a session bus of their own; the frames the window's new
  # digits reach the X server in (the Damage extension)
  dbus-daemon libxdamage-dev
  # and keys pressed at a known instant (the XTest extension)
  libxtst-dev
  # the program as a native Wayland client: sway with its screenshot and key
  # tools, Weston (run on its X11 backend in Xvfb), GNOME Shell (headless;
  # about 360 MB with what it pulls in)
  sway grim wtype weston gnome-shell
)

windows_packages=(
  cmake ninja-build make pkg-config xz-utils
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  # Qt's own tools run on this machine during its cross build
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  # the remote pages' HMAC script, taken from the host into the program
  libjs-cryptojs
  wine wine64 locales nsis
  # Debian's multiarch 32-bit Wine: the installer NSIS makes is a 32-bit program
  wine32:i386
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  *)
    echo "usage: $0 [run|test|windows]" >&2
    exit 2
    ;;
esac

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
  case " ${missing[*]}" in *:i386*) echo "sudo dpkg --add-architecture i386" >&2 ;; esac
  echo "sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
# A package of another architecture needs that architecture known to dpkg.
for p in "${missing[@]}"; do
  case "$p" in
    *:*)
      arch=${p##*:}
      if [ "$arch" != "$(dpkg --print-architecture)" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        dpkg --add-architecture "$arch"
      fi
      ;;
  esac
done
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
