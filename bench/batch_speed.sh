#!/usr/bin/env bash
# A batch of eight 6000 x 4000 JPGs corrected with the default settings,
# "Entire image", quality 90, no metadata copy: through kelvaro-cli, and
# through the windowed batch (the main window's batch button, on the offscreen
# platform). Prints photos per minute, wall time and peak memory for each.
# Usage: bench/batch_speed.sh [BUILD_DIR]   (build first: scripts/build.sh)
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../build}" && pwd)"
kelvaro="$build/bin/kelvaro-cli"
window="$build/bench/batch_window_run"
maker="$build/bench/freeimage_roundtrip"
photos=8
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir "$work/in"
"$maker" make 6000 4000 "$work/in/photo1.jpg"
# Copies decode and encode at the same pace as eight different photos.
for i in $(seq 2 "$photos"); do cp "$work/in/photo1.jpg" "$work/in/photo$i.jpg"; done

per_minute() { awk "BEGIN{printf \"%.1f\", $photos * 60 / $1}"; }

echo "cores: $(nproc), load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "photos: $photos x 6000 x 4000 JPG ($(du -k "$work/in/photo1.jpg" | cut -f1) KB each)"

/usr/bin/time -f '%e %M' -o "$work/time" "$kelvaro" --metadata off --crop entire "$work/in" -o "$work/cli" >/dev/null
read -r seconds kb <"$work/time"
printf '%-28s %6.1f photos/min  (%6.2f s, peak %5d MB)\n' "kelvaro-cli, one at a time" \
    "$(per_minute "$seconds")" "$seconds" $((kb / 1024))

/usr/bin/time -f '%e %M' -o "$work/time" "$kelvaro" --metadata off --crop entire --jobs 2 "$work/in" \
    -o "$work/cli2" >/dev/null
read -r seconds kb <"$work/time"
printf '%-28s %6.1f photos/min  (%6.2f s, peak %5d MB)\n' "kelvaro-cli, --jobs 2" \
    "$(per_minute "$seconds")" "$seconds" $((kb / 1024))

# The window's own clock runs from OK to the final message; the loaded photo's
# preview before it is not part of the batch.
/usr/bin/time -f '%e %M' -o "$work/time" "$window" "$work/in" >"$work/window" 2>/dev/null
read -r count seconds <"$work/window"
read -r _ kb <"$work/time"
[ "$count" = "$photos" ] || { echo "the windowed batch listed $count photos" >&2; exit 1; }
printf '%-28s %6.1f photos/min  (%6.2f s, peak %5d MB)\n' "windowed batch" \
    "$(per_minute "$seconds")" "$seconds" $((kb / 1024))
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
