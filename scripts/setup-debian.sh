#!/usr/bin/env bash
# Installs, as root on Debian 12, every package that building, running and testing need.
# Returns at once when they are all present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build
    qt6-base-dev libqt6sql6-sqlite qt6-translations-l10n libsqlite3-dev
    zlib1g-dev
    fonts-dejavu-core fonts-liberation
    xvfb xauth poppler-utils imagemagick
    libbenchmark-dev
    dpkg-dev desktop-file-utils appstream librsvg2-bin man-db
)
# Optional, not installed here: clang, for the fuzz targets (fuzz/, cmake -DVORA_FUZZ=ON):
#   apt-get install clang

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}. Run this script as root (or with sudo)." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
