#!/usr/bin/env bash
# What the lens and camera detection adds per photo in a 100-photo kelvaro-cli run:
# the same 100 photos corrected with the lens chosen by detection (the default) and with
# the same lens, camera and focal length given on the command line, which detects
# nothing. Once for photos whose EXIF names a Nikon body and whose lens only ExifTool's
# LensID knows (the costliest case: one question each), once for photos without EXIF.
# The photos are small (71 x 47), so that the render does not drown the difference on a
# busy machine; detection itself does not grow with the photo (the circle finder reads a
# grid of at most 256 cells across, 2-4 ms at any size: build/bench/DetectionBench).
# Needs the test photos beside the checkout and exiftool.
# Usage: bench/detection_speed.sh [BUILD_DIR] [PHOTOS]   (build first: scripts/build.sh)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
count="${2:-100}"
kelvaro="$build/bin/kelvaro-cli"
data="$here/../../shared/testdata"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/exif" "$work/bare"
cp "$data/exiftool/NikonD70.jpg" "$work/one.jpg"
# A Nikon body's maker notes, given the lens data of the 10.5 mm DX fisheye.
exiftool -q -overwrite_original -n -Model="NIKON D90" -FocalLength=10.5 -FocalLengthIn35mmFormat=15 \
    -LensIDNumber=128 -LensFStops=6 -MinFocalLength=10.59 -MaxFocalLength=10.59 -MaxApertureAtMinFocal=2.83 \
    -MaxApertureAtMaxFocal=2.83 -MCUVersion=133 -LensType=6 "$work/one.jpg"
exiftool -q -all= -o "$work/bare.jpg" "$work/one.jpg"
for i in $(seq -w 1 "$count"); do
    cp "$work/one.jpg" "$work/exif/p$i.jpg"
    cp "$work/bare.jpg" "$work/bare/p$i.jpg"
done

# Wall-clock and processor seconds (its helpers and ExifTool included) of one run.
once() {
    rm -rf "$work/out"
    /usr/bin/time -f '%e %U %S' -o "$work/time" "$kelvaro" --metadata off "$@" -o "$work/out" >/dev/null 2>&1
    awk '{print $1, $2 + $3}' "$work/time"
}

# Best of seven for each, the two taking turns so that a change in the machine's load
# falls on both.
run() {
    local label=$1 folder=$2 given="" detected="" givenCpu="" detectedCpu="" seconds cpu; shift 2
    for _ in 1 2 3 4 5 6 7; do
        read -r seconds cpu < <(once "$@" "$folder")
        if [ -z "$given" ] || awk "BEGIN{exit !($seconds < $given)}"; then given=$seconds; fi
        if [ -z "$givenCpu" ] || awk "BEGIN{exit !($cpu < $givenCpu)}"; then givenCpu=$cpu; fi
        read -r seconds cpu < <(once "$folder")
        if [ -z "$detected" ] || awk "BEGIN{exit !($seconds < $detected)}"; then detected=$seconds; fi
        if [ -z "$detectedCpu" ] || awk "BEGIN{exit !($cpu < $detectedCpu)}"; then detectedCpu=$cpu; fi
    done
    printf '%-34s wall: given %5.2f s, detected %5.2f s, +%5.1f ms per photo | processor: +%5.1f ms per photo\n' \
        "$label" "$given" "$detected" "$(awk "BEGIN{print ($detected - $given) * 1000 / $count}")" \
        "$(awk "BEGIN{print ($detectedCpu - $givenCpu) * 1000 / $count}")"
}

echo "$count photos of 71 x 47, cores: $(nproc), load: $(cut -d' ' -f1 /proc/loadavg)"
run "EXIF + maker notes (LensID asked)" "$work/exif" --lens 5 --camera 66 --focal 18
run "no EXIF" "$work/bare" --lens 1 --camera 0 --focal 18
