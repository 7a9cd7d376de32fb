#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Arguments go to the program
# (for instance --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
scripts/configure.sh
cmake --build build -j"$(nproc)" --target vora2005 vora2005-cli
[ "${1:-}" = "--" ] && shift
exec build/bin/vora2005 "$@"
