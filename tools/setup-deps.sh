#!/usr/bin/env bash
# Installs the Debian 12 packages that building, playing and testing need.
# Only what is missing is installed; as root directly, otherwise through sudo.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-svg-dev
  libcurl4-openssl-dev zlib1g-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  fonts-liberation fonts-dejavu-core fonts-aoyagi-kouzan-t
  poppler-utils clang libclang-rt-14-dev clang-format
  xvfb xauth imagemagick libx11-dev libxfixes-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
