#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing (run as root).
set -euo pipefail
packages=(cmake g++ make pkg-config zlib1g-dev libpng-dev libjpeg-dev libgif-dev libgtest-dev
          qpdf poppler-utils "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
