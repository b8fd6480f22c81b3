#!/usr/bin/env bash
# Builds the Debian package of generate_report with CPack, installs it on this machine, makes a
# report with the installed program, reads its manual page, and removes the package again.
# Needs root (dpkg -i, dpkg -r).
#
# usage: platforms/debian/build_and_test.sh [BUILD_DIR]     (default: build-pkg in the checkout)
#   BUILD_DIR/generate-report_<version>_<arch>.deb is the package.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$repo/build-pkg}")
jobs=${GR_JOBS:-2}
package=generate-report
data=$repo/platforms/testdata

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

echo "== packages"
bash "$repo/scripts/install_deps.sh" dpkg-dev man-db

echo "== build and package"
cmake -S "$repo" -B "$build" -DGR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target generate_report -j"$jobs"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/${package}_*.deb | head -n 1)
echo "$deb"
dpkg-deb --field "$deb"
dpkg-deb --contents "$deb"

if dpkg -s "$package" >/dev/null 2>&1; then
  echo "$package is already installed here; remove it first (dpkg -r $package)" >&2
  exit 1
fi

echo "== install"
as_root dpkg -i "$deb"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; as_root dpkg -r "$package" >/dev/null 2>&1 || true' EXIT

echo "== a report from the installed program"
cp "$data"/* "$scratch/"
cd "$scratch"
crlf=$'\r\n'
block=$(printf 'fd:%s\r\n%s\r\nsig:%s\r\nsig:%s' "$(head -n 1 fit_report.csv)" \
  "$(tail -n +2 fit_report.csv)" "$(cat subject_signature.txt)" "$(cat operator_signature.txt)")
# The fit report in PC mode creates no folder outside this scratch folder.
/usr/bin/generate_report "$block" report -ifr -pc "Line1=Installed Package Co.${crlf}Logo=logo.png"
qpdf --check report.pdf >/dev/null
pdftotext report.pdf - | grep -q "Installed Package Co." ||
  { echo "the installed program's PDF lacks its letterhead" >&2; exit 1; }
pdfinfo report.pdf | grep -E '^(Producer|Pages|Page size):'

echo "== manual page"
man generate_report | grep -q "Quorvane" || { echo "man generate_report does not show the page" >&2; exit 1; }
MANWIDTH=80 man generate_report 2>/dev/null | head -n 12

echo "== remove"
cd /
as_root dpkg -r "$package"
[ ! -e /usr/bin/generate_report ] && [ ! -e /usr/share/man/man1/generate_report.1 ] ||
  { echo "dpkg -r left files behind" >&2; exit 1; }
echo "package test passed"
