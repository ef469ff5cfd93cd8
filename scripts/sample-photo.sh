#!/usr/bin/env bash
# Prints the path of the sample fisheye photo, making it first when it is missing.
# Expects a finished build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
sample=build/samples/fisheye-street.jpg
if [ ! -f "$sample" ]; then
  mkdir -p "$(dirname "$sample")"
  build/bin/kelvaro-sample-photo "$sample"
fi
echo "$PWD/$sample"
