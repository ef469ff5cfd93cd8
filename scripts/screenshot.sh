#!/usr/bin/env bash
# Renews docs/screenshot.png: the main window on a virtual display, with the sample
# fisheye photo loaded and the corrected "After" preview shown.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
sample="$(bash scripts/sample-photo.sh)"
mkdir -p docs
# A 1920 x 1080 screen gives the window its large size and the 1024-pixel preview.
xvfb-run -a -s "-screen 0 1920x1080x24" \
  env QT_QPA_PLATFORM=xcb build/bin/kelvaro-screenshot "$sample" docs/screenshot.png
echo "wrote docs/screenshot.png"
