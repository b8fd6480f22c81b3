#!/usr/bin/env bash
# Cross-builds generate_report for the instrument (aarch64 Linux, statically linked) and runs its
# embedded-mode end-to-end tests under qemu's user-mode emulation. Needs root (apt-get, chroot).
#
# usage: platforms/arm64/build_and_test.sh [--unit-tests] [BUILD_DIR]   (default: build-arm)
#   BUILD_DIR/app              the cross build; BUILD_DIR/generate_report is the stripped product
#   BUILD_DIR/native           a native build, the reference the PDFs are compared with;
#                              GR_NATIVE_PROGRAM names one already built from the same sources instead
#   --unit-tests               also build the unit tests for aarch64 (BUILD_DIR/tests) and run them
#                              under qemu, less the few that start other aarch64 programs
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
unit_tests=0
if [ "${1:-}" = "--unit-tests" ]; then unit_tests=1; shift; fi
build=$(realpath -m "${1:-$repo/build-arm}")
jobs=${GR_JOBS:-2}
toolchain=$repo/cmake/toolchains/aarch64-linux-gnu.cmake
# The arm64 -dev packages of the libraries the program links (static archives from Debian, through
# multiarch), and GoogleTest's for --unit-tests. A new library adds its package here.
arm_dev=(zlib1g-dev:arm64 libpng-dev:arm64 libjpeg62-turbo-dev:arm64 libgif-dev:arm64
         libdeflate-dev:arm64 libutf8proc-dev:arm64 libfribidi-dev:arm64 libssl-dev:arm64
         libgtest-dev:arm64)
mkdir -p "$build"

step_start=$SECONDS
step() {
  echo "== $1 (previous step: $((SECONDS - step_start)) s)"
  step_start=$SECONDS
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

step "packages"
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  as_root dpkg --add-architecture arm64
  as_root apt-get update -qq
fi
bash "$repo/scripts/install_deps.sh" g++-aarch64-linux-gnu qemu-user-static
missing=()
for p in "${arm_dev[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

step "cross build"
rm -f "$build/app/CMakeCache.txt"
cmake -S "$repo" -B "$build/app" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DGR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build/app" --target generate_report -j"$jobs"
aarch64-linux-gnu-strip -o "$build/generate_report" "$build/app/generate_report"
file "$build/generate_report"
echo "generate_report (aarch64): $(stat -c %s "$build/app/generate_report") bytes," \
  "stripped $(stat -c %s "$build/generate_report")"

native=${GR_NATIVE_PROGRAM:-}
if [ -z "$native" ]; then
  step "native reference build"
  cmake -S "$repo" -B "$build/native" -DGR_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build/native" --target generate_report -j"$jobs"
  native=$build/native/generate_report
fi

step "end-to-end tests under qemu"
as_root bash "$repo/platforms/arm64/e2e_test.sh" "$build/generate_report" \
  "$native" "$build"

if [ "$unit_tests" -eq 1 ]; then
  step "unit tests under qemu"
  cmake -S "$repo" -B "$build/tests" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DGR_BUILD_TESTS=ON >/dev/null
  cmake --build "$build/tests" -j"$jobs"
  # Left out: tests that start an aarch64 program themselves (the program, the font table generator),
  # which the host kernel cannot run without binfmt, and the notice's failed-start tests, whose
  # failure qemu reports as exit status 127 because it runs the spawn's vfork as a fork.
  left_out=(EndToEnd ConsoleFaultTest MemoryFaultTest 'FontWidthsFileTest\.MatchesGeneratorOutput'
            'RealNoticeTest\.ReportsAMissingProgram'
            'FaultTest\.ANoticeProgramThatFailsChangesNothingButOneLine'
            # The instrument's program has no fontconfig (faces come only from a Fonts= line);
            # these tests draw with the faces fontconfig finds.
            'MachineFaces')
  ctest --test-dir "$build/tests" -j"$jobs" --output-on-failure -E "$(IFS='|'; echo "${left_out[*]}")"
fi
step "done"
