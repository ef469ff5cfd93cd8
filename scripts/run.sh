#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kelvaro (any arguments go to it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/bin/kelvaro "$@"
