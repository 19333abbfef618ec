#!/usr/bin/env bash
# Takes the pictures of docs/gallery/ anew: the desktop tests run the real
# program under a window manager and keep a screenshot of each state a
# person meets.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DKELVO_WERROR=ON
cmake --build build -j2 --target e2e_tests kelvo-timer kelvo_guardian

shots=build/tests/e2e/screenshots
rm -f "$shots"/*.png
build/bin/e2e_tests --gtest_filter='OnTheDesktop.*:LockedOnTheDesktop.*:WithMoreSettings.*:WithAWarningStage.*:WithTheTimesLine.*:RemoteFromTheDesktop.APhoneIsTurnedAwayOrLetIn*:AfterAnUnexpectedEnd.TheCountGoesOnByTheWallClockAfter*:RemoteProgram.AViewerShowsAStages*'
# A laptop with a projector and a screen that cannot be switched (the dummy
# Xorg needs root), and the three Wayland desktops.
build/bin/e2e_tests --gtest_filter='ProgramOnTwoScreens.*:AScreenThatCannotBeSwitched.*:Compositors/*'

mkdir -p docs/gallery
for state in start-up options custom-duration title-box about error-box full-screen last-seconds end paused locked minutes overtime stage resume-question exam-line exam-suspended \
  remote-viewer-stage remote-pair-prompt remote-paired-count remote-dialog-paired two-screens-moved two-screens-full-screen \
  unswitched-4k wayland-GnomeShell-maximized wayland-Sway-full-screen wayland-Weston-normal; do
  cp "$shots/$state.png" "docs/gallery/$state.png"
done
echo "make-gallery: docs/gallery/ renewed"
