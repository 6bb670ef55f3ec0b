#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# skipping those already present, so a second run costs no time.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev libgl-dev libabsl-dev
    qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
    libpoppler-cpp-dev libarchive-dev libgmime-3.0-dev libgsf-1-dev libgumbo-dev libpff-dev libbfio-dev zlib1g-dev
    libpsl-dev libidn2-dev publicsuffix
    libbenchmark-dev
    fonts-dejavu-core
    xvfb xauth xdotool xclip x11-utils desktop-file-utils
    dbus at-spi2-core python3-pyatspi
    dpkg-dev lintian appstream man-db
    zsh fish clang-format git
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
