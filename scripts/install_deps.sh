#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing (run as root).
set -euo pipefail
packages=(cmake g++ make pkg-config zlib1g-dev libdeflate-dev libpng-dev libjpeg-dev libgif-dev
          libutf8proc-dev libfribidi-dev
          # OpenSSL's libcrypto signs reports; the openssl command makes the tests' throwaway keys.
          libssl-dev openssl
          libgtest-dev
          qpdf poppler-utils ghostscript mupdf-tools
          # Apache PDFBox Preflight, which validates the archival (PDF/A-1b) reports.
          default-jre-headless libpdfbox2-java libactivation-java libjaxb-api-java
          # pikepdf, which reads tagged reports back to check their structure.
          python3-pikepdf "$@")
# Once the instrument's build has added arm64 packages, a name such as zlib1g-dev is installed for
# two architectures and `dpkg -s` calls it ambiguous; then the native one is asked for.
installed() {
  dpkg -s "$1" >/dev/null 2>&1 ||
    { [[ $1 != *:* ]] && dpkg -s "$1:$(dpkg --print-architecture)" >/dev/null 2>&1; }
}
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
