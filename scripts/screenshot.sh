#!/usr/bin/env bash
# Renews docs/screenshot.png (1920 x 1080) and docs/screenshot-1366x768.png: the main
# window on a virtual display, with the sample fisheye photo loaded and the corrected
# "After" preview shown; docs/screenshot-1to1.png and docs/screenshot-split.png, the
# 1:1 view and the Before | After line; docs/screenshot-crop.png, a 3:2 crop frame
# being dragged; and docs/screenshot-batch.png, the batch dialog after a run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
sample="$(bash scripts/sample-photo.sh)"
mkdir -p docs
settings="$(mktemp -d)"
trap 'rm -rf "$settings"' EXIT

# shot SCREEN OUT [VIEW]: each picture shows a first start, in a settings folder of its
# own: no recent photos or remembered sizes and choices of the user's or of the picture
# before, and nothing of the pictures' (the batch's folders) left in the user's settings.
shot() {
  rm -rf "${settings:?}"/*
  xvfb-run -a -s "-screen 0 ${1}x24" \
    env QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$settings" build/bin/kelvaro-screenshot "$sample" "$2" ${3:+"$3"}
  echo "wrote $2"
}

# A 1920 x 1080 screen gives the window its large size and the 1024-pixel preview;
# 1366 x 768, the commonest laptop screen, its small size.
shot 1920x1080 docs/screenshot.png
shot 1366x768 docs/screenshot-1366x768.png
# The 1:1 view, the Before | After line, the crop frame and the batch, on the large screen.
for view in 1:1 split crop batch; do
  shot 1920x1080 "docs/screenshot-${view/:/to}.png" "$view"
done
