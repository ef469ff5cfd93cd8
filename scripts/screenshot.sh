#!/usr/bin/env bash
# Renews docs/screenshot.png (1920 x 1080) and docs/screenshot-1366x768.png: the main
# window on a virtual display, with the sample fisheye photo loaded and the corrected
# "After" preview shown; and docs/screenshot-1to1.png and docs/screenshot-split.png,
# the 1:1 view and the Before | After line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
sample="$(bash scripts/sample-photo.sh)"
mkdir -p docs
# A 1920 x 1080 screen gives the window its large size and the 1024-pixel preview;
# 1366 x 768, the commonest laptop screen, its small size.
for screen in 1920x1080 1366x768; do
  out=docs/screenshot.png
  [ "$screen" = 1920x1080 ] || out="docs/screenshot-$screen.png"
  xvfb-run -a -s "-screen 0 ${screen}x24" \
    env QT_QPA_PLATFORM=xcb build/bin/kelvaro-screenshot "$sample" "$out"
  echo "wrote $out"
done
# The 1:1 view and the Before | After line, on the large screen.
for view in 1:1 split; do
  out="docs/screenshot-${view/:/to}.png"
  xvfb-run -a -s "-screen 0 1920x1080x24" \
    env QT_QPA_PLATFORM=xcb build/bin/kelvaro-screenshot "$sample" "$out" "$view"
  echo "wrote $out"
done
