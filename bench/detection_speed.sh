#!/usr/bin/env bash
# What the lens and camera detection adds per photo in a 100-photo kelvaro-cli run:
# the same 100 photos corrected with the lens chosen by detection (the default) and with
# the same lens, camera and focal length given on the command line, which detects
# nothing. Once for photos whose EXIF names a Nikon body and whose lens only ExifTool's
# LensID knows (the costliest case: one question each), once for photos without EXIF.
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

photo="$data/hemispheR/fullframe_D90_Nikkor-10.5_beech.jpg"
mkdir -p "$work/exif" "$work/bare"
cp "$photo" "$work/one.jpg"
# The maker notes of a Nikon body, given the lens data of the 10.5 mm DX fisheye.
exiftool -q -overwrite_original -TagsFromFile "$data/exiftool/NikonD70.jpg" -MakerNotes -Make "$work/one.jpg"
exiftool -q -overwrite_original -n -Model="NIKON D90" -FocalLength=10.5 -FocalLengthIn35mmFormat=15 \
    -LensIDNumber=128 -LensFStops=6 -MinFocalLength=10.59 -MaxFocalLength=10.59 -MaxApertureAtMinFocal=2.83 \
    -MaxApertureAtMaxFocal=2.83 -MCUVersion=133 -LensType=6 "$work/one.jpg"
for i in $(seq -w 1 "$count"); do
    cp "$work/one.jpg" "$work/exif/p$i.jpg"
    cp "$photo" "$work/bare/p$i.jpg"
done

# Best of three wall-clock seconds.
measure() {
    local best=""
    for _ in 1 2 3; do
        rm -rf "$work/out"
        /usr/bin/time -f '%e' -o "$work/time" "$kelvaro" --metadata off "$@" -o "$work/out" >/dev/null 2>&1
        read -r seconds <"$work/time"
        if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
    done
    echo "$best"
}

run() {
    local label=$1 folder=$2 given detected; shift 2
    given=$(measure "$@" "$folder")
    detected=$(measure "$folder")
    printf '%-34s given %7.2f s | detected %7.2f s | detection adds %6.1f ms per photo\n' \
        "$label" "$given" "$detected" "$(awk "BEGIN{print ($detected - $given) * 1000 / $count}")"
}

echo "$count photos of 2144 x 1424, cores: $(nproc)"
run "EXIF + maker notes (LensID asked)" "$work/exif" --lens 5 --camera 66 --focal 18
run "no EXIF" "$work/bare" --lens 1 --camera 0 --focal 18
