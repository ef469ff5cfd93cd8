#!/usr/bin/env bash
# The programs built here run on CPUs without AVX2 or SSE4.1 and give the same
# bytes: kelvaro-cli and its decode helper under qemu-user as a Nehalem (SSE4.2,
# no AVX) and as qemu64 (SSE2 to SSE3 only) correct an 8-bit JPG and a 16-bit
# TIFF, quick and exact, exactly as they do natively; the main window, shown
# offscreen with the sample photo's corrected preview, gives the same picture.
set -euo pipefail
build=$1 photos=$2
jpg=$photos/debian-hugin-data/180px-LagardePont-fish.jpg
tiff=$photos/pillow/tiff_16bit_RGB.tiff
[ -f "$jpg" ] && [ -f "$tiff" ] || { echo "no test photos in $photos"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/native" >/dev/null

# A copy whose programs all run emulated: the helper too, through a stand-in
# that starts it under the same CPU.
emulated() {  # CPU
    local prefix=$work/$1
    cp -a "$work/native" "$prefix"
    mv "$prefix/libexec/kelvaro/kelvaro-decode" "$prefix/libexec/kelvaro/kelvaro-decode.real"
    printf '#!/bin/sh\nexec qemu-x86_64 -cpu %s "$0.real" "$@"\n' "$1" >"$prefix/libexec/kelvaro/kelvaro-decode"
    chmod +x "$prefix/libexec/kelvaro/kelvaro-decode"
}

run() {  # RUNNER... -- PREFIX NAME
    local runner=() prefix name
    while [ "$1" != -- ]; do runner+=("$1"); shift; done
    prefix=$2 name=$3
    mkdir -p "$work/out/$name"
    "${runner[@]}" "$prefix/bin/kelvaro-cli" --metadata off --lens 2 "$jpg" -o "$work/out/$name/quick.jpg"
    "${runner[@]}" "$prefix/bin/kelvaro-cli" --metadata off --lens 2 --exact --projection rectilinear \
        --perspective-v 4 "$jpg" -o "$work/out/$name/exact.jpg"
    "${runner[@]}" "$prefix/bin/kelvaro-cli" --metadata off --projection cylindrical-h --bits 16 \
        "$tiff" -o "$work/out/$name/deep.tif"
    "${runner[@]}" "$prefix/bin/kelvaro-cli" --metadata off --compression none --bits 8 \
        "$tiff" -o "$work/out/$name/shallow.tif"
}

run -- "$work/native" native
"$build/bin/kelvaro-sample-photo" "$work/sample.jpg"
window() {  # RUNNER... -- PICTURE
    local runner=()
    while [ "$1" != -- ]; do runner+=("$1"); shift; done
    QT_QPA_PLATFORM=offscreen "${runner[@]}" "$build/bin/kelvaro-screenshot" "$work/sample.jpg" "$2" 2>/dev/null
}
window -- "$work/out/native/window.png"
for cpu in Nehalem qemu64; do
    emulated "$cpu"
    run qemu-x86_64 -cpu "$cpu" -- "$work/$cpu" "$cpu"
    for f in quick.jpg exact.jpg deep.tif shallow.tif; do
        cmp "$work/out/native/$f" "$work/out/$cpu/$f" || fail "$f differs under $cpu"
    done
    window qemu-x86_64 -cpu "$cpu" -- "$work/out/$cpu/window.png"
    cmp "$work/out/native/window.png" "$work/out/$cpu/window.png" || fail "the window's picture differs under $cpu"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY qemu-x86_64 -cpu "$cpu" "$work/$cpu/bin/kelvaro" --version)
    [[ $out == "kelvaro "* ]] || fail "kelvaro under $cpu: $out"
done
