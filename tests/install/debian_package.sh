#!/usr/bin/env bash
# The Debian package: made by CPack from the build, free of lintian errors,
# depending on ExifTool and the libraries the programs link, and its
# kelvaro-cli, unpacked anywhere, corrects a photo with its own helper.
set -euo pipefail
build=$1 photos=$2
photo=$photos/debian-hugin-data/180px-LagardePont-fish.jpg
[ -f "$photo" ] || { echo "no test photos in $photos"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(find "$work/package" -maxdepth 1 -name 'kelvaro_*.deb')
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(basename "$deb")" = "kelvaro_${version}_$(dpkg --print-architecture).deb" ] || fail "package name $deb"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libimage-exiftool-perl libqt6widgets6 libfreeimage3 libjpeg62-turbo libtiff6; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
lintian --fail-on error --suppress-tags-from-file /dev/null "$deb"

dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/kelvaro-cli" --metadata off "$photo" -o "$work/out.jpg"
[ -s "$work/out.jpg" ] || fail "no result from the unpacked package"
