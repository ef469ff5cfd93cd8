#!/usr/bin/env bash
# Installs everything Kelvaro needs to build, run and test on Debian 12.
# Safe to run again: it only calls apt-get when a package is missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libfreeimage-dev
  libjpeg62-turbo-dev  # streaming JPG encoder, direct JPG decoding
  libtiff-dev          # the TIFF library FreeImage uses (its messages go into the one error); the
                       # streaming TIFF encoder and the direct TIFF decoding
  libimage-exiftool-perl
  libgtest-dev googletest libbenchmark-dev
  xvfb xauth           # screenshots of the real window
  time                 # peak memory in the speed scripts of bench/
  strace               # which files a shard looks at (a test)
  help2man             # the man pages, from the programs' own --help
  dpkg-dev lintian     # the Debian package: library dependencies (dpkg-shlibdeps), its check
  desktop-file-utils appstream  # checks of the desktop entry and the AppStream data
  qemu-user            # the tests on older CPUs (no AVX, no SSE4.1)
  python3-jsonschema python3-yaml  # the Kubernetes manifest's schema check
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
