#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kelvaro. Without arguments it opens a
# sample fisheye photo the project makes itself; any arguments go to Kelvaro instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ $# -eq 0 ]; then
  set -- "$(bash scripts/sample-photo.sh)"
fi
exec build/bin/kelvaro "$@"
