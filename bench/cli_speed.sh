#!/usr/bin/env bash
# kelvaro-cli end to end (decode, render, encode) against FreeImage alone
# decoding and encoding the same 6000 x 4000 photo; prints wall times, the
# ratio and the peak memory, for an 8-bit JPG and a 16-bit TIFF.
# Usage: bench/cli_speed.sh [BUILD_DIR]   (build first: scripts/build.sh)
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../build}" && pwd)"
kelvaro="$build/bin/kelvaro-cli"
tool="$build/bench/freeimage_roundtrip"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Best of three wall-clock seconds, and the peak resident memory of that run in MB.
measure() {
    local best="" peak=""
    for _ in 1 2 3; do
        /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1
        read -r seconds kb <"$work/time"
        if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; peak=$((kb / 1024)); fi
    done
    echo "$best $peak"
}

run() {
    local label=$1 photo=$2 result=$3 base baseMem own ownMem; shift 3
    read -r base baseMem < <(measure "$tool" copy "$photo" "$work/base.$result" 90)
    read -r own ownMem < <(measure "$kelvaro" --metadata off "$@" "$photo" -o "$work/out.$result")
    printf '%-24s FreeImage alone %6.2f s %5d MB | kelvaro-cli %6.2f s %5d MB | ratio %.2f\n' \
        "$label" "$base" "$baseMem" "$own" "$ownMem" "$(awk "BEGIN{print $own / $base}")"
}

"$tool" make 6000 4000 "$work/photo.jpg"
"$tool" make 6000 4000 "$work/photo16.tif" 16
echo "cores: $(nproc)"
run "8-bit JPG, q90" "$work/photo.jpg" jpg
run "8-bit JPG, rectilinear" "$work/photo.jpg" jpg --projection rectilinear
run "16-bit TIFF, LZW" "$work/photo16.tif" tif
