#!/usr/bin/env bash
# kelvaro-cli over a run of photos with camera metadata, with --jobs 1 and --jobs 2, the
# metadata copied and not: photos per minute, peak memory and what the copy costs
# (on / off), for 24 MP JPGs and for small ones, where ExifTool's own start-up once
# weighed most. Default settings, "Entire image", --report written as a large run writes it.
# Usage: bench/many_photos.sh [BUILD_DIR] [PHOTOS] [SMALL_PHOTOS]   (build first: scripts/build.sh)
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../build}" && pwd)"
photos="${2:-100}"
small="${3:-200}"
kelvaro="$build/bin/kelvaro-cli"
maker="$build/bench/freeimage_roundtrip"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
command -v exiftool >/dev/null || { echo "many_photos.sh: exiftool is needed for the metadata runs" >&2; exit 2; }

# A folder of `count` copies of one width x height JPG carrying camera tags.
make_run() {  # folder width height count
    mkdir "$1"
    "$maker" make "$2" "$3" "$1/photo0001.jpg"
    exiftool -q -overwrite_original -Make=KelvaroBench -Model="Fisheye One" -FocalLength=8 \
        -DateTimeOriginal="2026:12:16 10:00:00" -Artist="Kelvaro" -XMP:Title="Bench" "$1/photo0001.jpg"
    for i in $(seq 2 "$4"); do cp "$1/photo0001.jpg" "$1/photo$(printf %04d "$i").jpg"; done
}

# Prints photos/min and returns the seconds in $seconds.
run() {  # folder count jobs metadata label
    /usr/bin/time -f '%e %M' -o "$work/time" "$kelvaro" --metadata "$4" --crop entire --jobs "$3" \
        --report "$work/report.jsonl" "$1" -o "$work/out" >/dev/null || true
    read -r seconds kb <"$work/time"
    printf '%-8s --jobs %d --metadata %-3s %7.1f photos/min  (%7.2f s, peak %5d MB, %d report lines)\n' "$5" "$3" \
        "$4" "$(awk "BEGIN{printf \"%.1f\", $2 * 60 / $seconds}")" "$seconds" $((kb / 1024)) \
        "$(wc -l <"$work/report.jsonl")"
    rm -rf "$work/out" "$work/report.jsonl"
}

echo "cores: $(nproc), load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
make_run "$work/large" 6000 4000 "$photos"
make_run "$work/small" 640 480 "$small"
echo "photos: $photos x 6000 x 4000 JPG ($(du -k "$work/large/photo0001.jpg" | cut -f1) KB each)," \
    "$small x 640 x 480 JPG ($(du -k "$work/small/photo0001.jpg" | cut -f1) KB each)"
for set in "large $photos 24MP" "small $small small"; do
    read -r folder count label <<<"$set"
    for jobs in 1 2; do
        run "$work/$folder" "$count" "$jobs" off "$label"
        off=$seconds
        run "$work/$folder" "$count" "$jobs" on "$label"
        echo "$label --jobs $jobs: metadata on costs $(awk "BEGIN{printf \"%.2f\", $seconds / $off}")x metadata off"
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
