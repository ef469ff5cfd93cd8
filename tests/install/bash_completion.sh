#!/usr/bin/env bash
# The completion offers exactly the long options kelvaro-cli --help names, and
# is valid bash.
set -euo pipefail
cli=$1 completion=$2
bash -n "$completion"
from_help=$("$cli" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
offered=$(sed -n "/compgen -W '--/,/-- \"\$cur\"/p" "$completion" | grep -o -- '--[a-z][a-z-]*' | sort -u)
if [ "$from_help" != "$offered" ]; then
    echo "FAIL: options differ (< --help, > completion):" >&2
    diff <(echo "$from_help") <(echo "$offered") >&2 || true
    exit 1
fi
