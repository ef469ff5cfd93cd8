#!/usr/bin/env bash
# kelvaro-cli over a run of 24 MP JPGs (100 by default) with --jobs 1 and --jobs 2:
# photos per minute and peak memory, default settings, "Entire image", no metadata copy,
# with --report written as a large run would write it.
# Usage: bench/many_photos.sh [BUILD_DIR] [PHOTOS]   (build first: scripts/build.sh)
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../build}" && pwd)"
photos="${2:-100}"
kelvaro="$build/bin/kelvaro-cli"
maker="$build/bench/freeimage_roundtrip"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir "$work/in"
"$maker" make 6000 4000 "$work/in/photo001.jpg"
for i in $(seq 2 "$photos"); do cp "$work/in/photo001.jpg" "$work/in/photo$(printf %03d "$i").jpg"; done

echo "cores: $(nproc), load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "photos: $photos x 6000 x 4000 JPG ($(du -k "$work/in/photo001.jpg" | cut -f1) KB each)"
for jobs in 1 2; do
    /usr/bin/time -f '%e %M' -o "$work/time" "$kelvaro" --metadata off --crop entire --jobs "$jobs" \
        --report "$work/report$jobs.jsonl" "$work/in" -o "$work/out$jobs" >/dev/null
    read -r seconds kb <"$work/time"
    printf 'kelvaro-cli --jobs %d  %6.1f photos/min  (%7.2f s, peak %5d MB, %d report lines)\n' "$jobs" \
        "$(awk "BEGIN{printf \"%.1f\", $photos * 60 / $seconds}")" "$seconds" $((kb / 1024)) \
        "$(wc -l <"$work/report$jobs.jsonl")"
    rm -rf "$work/out$jobs"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
