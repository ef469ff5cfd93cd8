#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package
# build/kelvaro_<version>_<arch>.deb with CPack; lintian must find no error in it.
# Install it with: sudo apt-get install ./build/kelvaro_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd build && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
deb="build/kelvaro_${version}_$(dpkg --print-architecture).deb"
lintian --fail-on error "$deb"
echo "$deb"
