#!/usr/bin/env bash
# kelvaro answers --version and --help on the terminal with no display at all,
# both programs say CMake's version, and an unknown option is refused rather
# than taken for a photo.
set -euo pipefail
kelvaro=$1 cli=$2 version=$3
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$("${no_display[@]}" "$kelvaro" --version)" = "kelvaro $version" ] || fail "kelvaro --version"
[ "$("${no_display[@]}" "$kelvaro" -v)" = "kelvaro $version" ] || fail "kelvaro -v"
[ "$("$cli" --version)" = "kelvaro-cli $version" ] || fail "kelvaro-cli --version"
help=$("${no_display[@]}" "$kelvaro" --help)
grep -q '^Usage: kelvaro \[OPTION\]... \[PHOTO\]...' <<<"$help" || fail "kelvaro --help: $help"
# --help wins wherever it stands, and nothing is loaded.
"${no_display[@]}" "$kelvaro" photo.jpg --help | grep -q '^Usage: kelvaro' || fail "kelvaro photo.jpg --help"

set +e
out=$(QT_QPA_PLATFORM=offscreen "$kelvaro" --no-such-option 2>&1)
status=$?
set -e
[ "$status" -eq 2 ] || fail "unknown option: exit $status, $out"
grep -q "unknown option --no-such-option" <<<"$out" || fail "unknown option message: $out"
