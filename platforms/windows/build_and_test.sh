#!/usr/bin/env bash
# Cross-builds generate_report.exe for 64-bit Windows (mingw-w64, statically linked) and runs its
# end-to-end tests under Wine.
#
# usage: platforms/windows/build_and_test.sh [BUILD_DIR]     (default: build-win in the checkout)
#   BUILD_DIR/deps    the mingw builds of zlib, libpng, libjpeg-turbo and giflib (kept between runs)
#   BUILD_DIR/app     the cross build; BUILD_DIR/app/generate_report.exe is the product
#   BUILD_DIR/native  a native build of the program, the reference the .exe's output is compared with;
#                     GR_NATIVE_PROGRAM names one already built from the same sources instead
# Installs the Debian packages it needs when they are missing (as root, or through sudo).
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$repo/build-win}")
jobs=${GR_JOBS:-2}
mkdir -p "$build"

step_start=$SECONDS
step() {
  echo "== $1 (previous step: $((SECONDS - step_start)) s)"
  step_start=$SECONDS
}

step "packages"
bash "$repo/scripts/install_deps.sh" g++-mingw-w64-x86-64 wine wine64 dpkg-dev

step "Windows libraries from Debian sources"
bash "$repo/platforms/windows/build_deps.sh" "$build/deps"

step "cross build"
rm -f "$build/app/CMakeCache.txt"
cmake -S "$repo" -B "$build/app" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/mingw-w64.cmake" \
  -DGR_WIN_DEPS="$build/deps" -DCMAKE_BUILD_TYPE=Release -DGR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build/app" --target generate_report -j"$jobs"
exe=$build/app/generate_report.exe
x86_64-w64-mingw32-strip -o "$build/generate_report.exe" "$exe"
echo "generate_report.exe: $(stat -c %s "$exe") bytes, stripped $(stat -c %s "$build/generate_report.exe")"
# Static means no DLL beyond Windows' own.
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print $3}' | sort -u | tr '\n' ' ')
echo "imports: $imports"
if echo "$imports" | grep -qiE 'libstdc|libgcc|libwinpthread|zlib|libpng|libjpeg|libgif'; then
  echo "generate_report.exe needs a DLL that Windows does not have" >&2
  exit 1
fi
# The application manifest, without which Windows keeps the program to paths of 260 characters.
if ! grep -aq '<ws2:longPathAware>true</ws2:longPathAware>' "$exe"; then
  echo "generate_report.exe carries no manifest declaring longPathAware" >&2
  exit 1
fi

native=${GR_NATIVE_PROGRAM:-}
if [ -z "$native" ]; then
  step "native reference build"
  cmake -S "$repo" -B "$build/native" -DGR_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build/native" --target generate_report -j"$jobs"
  native=$build/native/generate_report
fi

step "end-to-end tests under Wine"
bash "$repo/platforms/windows/e2e_test.sh" "$build/generate_report.exe" "$native" "$build"
step "done"
