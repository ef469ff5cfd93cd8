#!/usr/bin/env bash
# kelvaro-cli end to end (decode, render, encode) against FreeImage alone
# decoding and encoding the same 6000 x 4000 photo (the floor), against bare
# libjpeg-turbo decoding on one thread and encoding on another (the lower floor),
# and against libvips remapping it with a prebuilt fisheye map (`vips mapim`, a
# peer doing the same kind of work); with the metadata copied and without;
# prints wall times, the ratios and the peak memory, for 8-bit JPGs and 16-bit
# TIFFs, all from one run.
# Usage: bench/cli_speed.sh [BUILD_DIR]   (build first: scripts/build.sh)
# The libvips peer needs the `vips` program (Debian libvips-tools); it is
# installed here when missing and apt-get may be run, and skipped otherwise.
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../build}" && pwd)"
kelvaro="$build/bin/kelvaro-cli"
tool="$build/bench/freeimage_roundtrip"
turbo="$build/bench/turbo_roundtrip"
mapper="$build/bench/fisheye_map"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! command -v vips >/dev/null; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null; then sudo_cmd=(sudo); fi
    if [ "$(id -u)" -eq 0 ] || [ ${#sudo_cmd[@]} -gt 0 ]; then
        echo "Installing libvips-tools for the libvips peer"
        DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends libvips-tools \
            >/dev/null || true
    fi
fi

# Median of five wall-clock seconds, and the peak resident memory of that run in MB.
measure() {
    local runs=()
    for _ in 1 2 3 4 5; do
        /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1
        runs+=("$(cat "$work/time")")
    done
    printf '%s\n' "${runs[@]}" | sort -n | sed -n 3p | awk '{printf "%s %d\n", $1, $2 / 1024}'
}

row() {  # label seconds MB floor-seconds floor-MB
    printf '%-34s %6.2f s %5d MB | floor %6.2f s %5d MB | %.2fx the floor, %.2fx its memory\n' \
        "$1" "$2" "$3" "$4" "$5" "$(awk "BEGIN{print $2 / $4}")" "$(awk "BEGIN{print $3 / $5}")"
}

"$tool" make 6000 4000 "$work/photo.jpg"
"$tool" make 6000 4000 "$work/photo16.tif" 16
# A camera and a fisheye the tables know, as a real photo's EXIF names them: the lens is
# chosen from the EXIF alone, so runs with and without the metadata copy differ by the copy.
if command -v exiftool >/dev/null; then
    exiftool -q -overwrite_original -Make="NIKON CORPORATION" -Model="NIKON D70" \
        -LensModel="AF DX Fisheye-Nikkor 10.5mm f/2.8G ED" -FocalLength=10.5 \
        -DateTimeOriginal="2026:12:16 10:00:00" -Artist="Kelvaro" -XMP:Title="Bench" "$work/photo.jpg"
fi
echo "cores: $(nproc), load $(cut -d' ' -f1-3 /proc/loadavg)"

read -r floor floorMem < <(measure "$tool" copy "$work/photo.jpg" "$work/base.jpg" 90)
read -r own ownMem < <(measure "$kelvaro" --metadata off "$work/photo.jpg" -o "$work/out.jpg")
row "8-bit JPG q90, cylindrical-v" "$own" "$ownMem" "$floor" "$floorMem"
if command -v exiftool >/dev/null; then
    read -r tagged taggedMem < <(measure "$kelvaro" "$work/photo.jpg" -o "$work/out.jpg")
    row "8-bit JPG q90, metadata copied" "$tagged" "$taggedMem" "$floor" "$floorMem"
else
    echo "metadata copied: skipped (no exiftool)"
fi
read -r bare bareMem < <(measure "$turbo" "$work/photo.jpg" "$work/turbo.jpg" 90)
printf '%-34s %6.2f s %5d MB | %.2fx the FreeImage floor\n' "libjpeg-turbo alone, two threads" "$bare" "$bareMem" \
    "$(awk "BEGIN{print $bare / $floor}")"
printf '%-34s %.2fx the libjpeg-turbo floor\n' "8-bit JPG q90, cylindrical-v" "$(awk "BEGIN{print $own / $bare}")"
read -r rect rectMem < <(measure "$kelvaro" --metadata off --projection rectilinear "$work/photo.jpg" -o "$work/out.jpg")
row "8-bit JPG q90, rectilinear" "$rect" "$rectMem" "$floor" "$floorMem"
read -r exact exactMem < <(measure "$kelvaro" --metadata off --exact --projection rectilinear "$work/photo.jpg" -o "$work/out.jpg")
row "8-bit JPG q90, rectilinear --exact" "$exact" "$exactMem" "$floor" "$floorMem"
if command -v vips >/dev/null; then
    "$mapper" 6000 4000 "$work/map.tif"
    read -r peer peerMem < <(measure vips mapim "$work/photo.jpg" "$work/vips.jpg[Q=90]" "$work/map.tif" --interpolate bicubic)
    row "libvips mapim (map prebuilt)" "$peer" "$peerMem" "$floor" "$floorMem"
    printf '%-34s %.2fx the libvips peer\n' "kelvaro-cli rectilinear" "$(awk "BEGIN{print $rect / $peer}")"
else
    echo "libvips mapim: skipped (no vips program; install libvips-tools)"
fi

read -r floorNone floorNoneMem < <(measure "$tool" copy "$work/photo16.tif" "$work/base.tif" none)
read -r floorLzw floorLzwMem < <(measure "$tool" copy "$work/photo16.tif" "$work/base.tif")
read -r none noneMem < <(measure "$kelvaro" --metadata off --compression none "$work/photo16.tif" -o "$work/none.tif")
row "16-bit TIFF, uncompressed" "$none" "$noneMem" "$floorNone" "$floorNoneMem"
read -r lzw lzwMem < <(measure "$kelvaro" --metadata off "$work/photo16.tif" -o "$work/lzw.tif")
row "16-bit TIFF, LZW" "$lzw" "$lzwMem" "$floorLzw" "$floorLzwMem"
printf '%-34s %.2fx the uncompressed floor\n' "16-bit TIFF, LZW" "$(awk "BEGIN{print $lzw / $floorNone}")"
printf '%-34s %.1f MB LZW, %.1f MB uncompressed\n' "16-bit TIFF sizes" \
    "$(awk "BEGIN{print $(stat -c %s "$work/lzw.tif") / 1e6}")" "$(awk "BEGIN{print $(stat -c %s "$work/none.tif") / 1e6}")"
