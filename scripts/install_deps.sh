#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing (run as root).
set -euo pipefail
packages=(cmake g++ make pkg-config zlib1g-dev libdeflate-dev libpng-dev libjpeg-dev libgif-dev
          libutf8proc-dev libfribidi-dev
          # OpenSSL's libcrypto signs reports; the openssl command makes the tests' throwaway keys.
          libssl-dev openssl
          # Faces from the machine: fontconfig (with the static archives of what it needs),
          # HarfBuzz's shared libraries (the sanitizer and fuzz builds), the tools that unpack its
          # source package (below; the static program), and the Noto faces the tests draw Chinese,
          # Japanese, Korean, Arabic, Indic and Thai names with.
          libfontconfig-dev libbrotli-dev libexpat1-dev libbz2-dev libharfbuzz-dev dpkg-dev xz-utils
          fonts-noto-core fonts-noto-cjk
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

# HarfBuzz (shaping and hb-subset) is compiled into the program from Debian's source package, as
# Debian ships it only as shared libraries (cmake/harfbuzz.cmake): unpacked once into
# /usr/local/src/generate_report, where the build looks for it.
harfbuzz_sources=/usr/local/src/generate_report
if ! compgen -G "$harfbuzz_sources/harfbuzz-*/src/harfbuzz-subset.cc" >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    binary=/etc/apt/sources.list.d/debian.sources
    [ -f "$binary" ] || { echo "no $binary to copy deb-src entries from" >&2; exit 1; }
    echo "adding deb-src entries (/etc/apt/sources.list.d/debian-src.sources)"
    sed 's/^Types: deb$/Types: deb-src/' "$binary" |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  echo "unpacking HarfBuzz's source into $harfbuzz_sources"
  "${sudo_cmd[@]}" mkdir -p "$harfbuzz_sources"
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  (cd "$harfbuzz_sources" &&
    { "${sudo_cmd[@]}" apt-get source -qq harfbuzz >/dev/null 2>&1 ||
      "${sudo_cmd[@]}" apt-get source -qq "harfbuzz/$codename" >/dev/null; })
  "${sudo_cmd[@]}" rm -f "$harfbuzz_sources"/harfbuzz_*
fi
