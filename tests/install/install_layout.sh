#!/usr/bin/env bash
# `cmake --install` lays out the programs, the helper and the desktop files in
# the GNU layout; the desktop entry and the AppStream data validate; the
# installed programs carry no path of the build and work from wherever the
# prefix is moved; a kelvaro-cli copied without its helper says so and fails.
set -euo pipefail
build=$1 source=$2 photos=$3
photo=$photos/debian-hugin-data/180px-LagardePont-fish.jpg
[ -f "$photo" ] || { echo "no test photos in $photos"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
expected=(
    bin/kelvaro bin/kelvaro-cli libexec/kelvaro/kelvaro-decode
    share/applications/org.example.kelvaro.desktop share/metainfo/org.example.kelvaro.metainfo.xml
    share/icons/hicolor/scalable/apps/kelvaro.svg share/man/man1/kelvaro.1.gz share/man/man1/kelvaro-cli.1.gz
    share/bash-completion/completions/kelvaro-cli share/doc/kelvaro/copyright share/doc/kelvaro/changelog.gz
)
for f in "${expected[@]}"; do [ -f "$work/prefix/$f" ] || fail "missing $f"; done
# The helper is internal: not on every user's PATH.
[ ! -e "$work/prefix/bin/kelvaro-decode" ] || fail "kelvaro-decode in bin/"
for f in "$work"/prefix/bin/* "$work"/prefix/libexec/kelvaro/*; do
    if grep -q -a -F -e "$build" -e "$source" "$f"; then fail "$f names the build or source folder"; fi
done

desktop-file-validate "$work/prefix/share/applications/org.example.kelvaro.desktop"
grep -q '^MimeType=image/jpeg;image/tiff;$' "$work/prefix/share/applications/org.example.kelvaro.desktop"
grep -q '^Exec=kelvaro %F$' "$work/prefix/share/applications/org.example.kelvaro.desktop"
appstreamcli validate --no-net "$work/prefix/share/metainfo/org.example.kelvaro.metainfo.xml"
grep -q 'projection' <(zcat "$work/prefix/share/man/man1/kelvaro-cli.1.gz") || fail "man page without options"

# Moved elsewhere after the install, as a build folder may be.
mv "$work/prefix" "$work/moved"
"$work/moved/bin/kelvaro-cli" --metadata off "$photo" -o "$work/out.jpg"
[ -s "$work/out.jpg" ] || fail "no result from the moved install"

# The Kubernetes recipe's preset, as its ConfigMap hands it to the pods.
/usr/bin/python3 -c 'import sys, yaml
for o in yaml.safe_load_all(open(sys.argv[1])):
    if o["kind"] == "ConfigMap": sys.stdout.write(o["data"]["hall.preset"])' \
    "$source/docs/kubernetes/kelvaro-job.yaml" >"$work/hall.preset"
"$work/moved/bin/kelvaro-cli" --metadata off --preset "$work/hall.preset" "$photo" -o "$work/preset.jpg"
[ -s "$work/preset.jpg" ] || fail "the recipe's preset gave no result"

# A program copied on its own finds no helper, and never another Kelvaro's.
mkdir -p "$work/alone/bin"
cp "$work/moved/bin/kelvaro-cli" "$work/alone/bin/"
set +e
out=$("$work/alone/bin/kelvaro-cli" --metadata off "$photo" -o "$work/alone.jpg" 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || fail "kelvaro-cli without its helper: exit $status"
grep -q "kelvaro-decode is missing from $work/alone/libexec/kelvaro/" <<<"$out" || fail "message: $out"
[ ! -e "$work/alone.jpg" ] || fail "a result without a helper"
