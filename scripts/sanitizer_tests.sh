#!/usr/bin/env bash
# Sanitizer job: builds the program and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan (no recovery: the first finding fails its test) and runs
# the whole suite there with leak checking. Extra arguments go to ctest (e.g. -R FaultTest).
set -euo pipefail
cd "$(dirname "$0")/.."

# GCC 12 warns "may be used uninitialized" inside libstdc++'s <regex> when it is built with
# -fsanitize=address, which the tests use; the warning is wrong there and is off for this build only.
cmake -S . -B build-asan -DGR_SANITIZE=ON -DCMAKE_CXX_FLAGS=-Wno-maybe-uninitialized
cmake --build build-asan -j2

# Leak checking cannot work under a tracer (strace, gdb) or without /proc; where the job runs so, set
# ASAN_OPTIONS=detect_leaks=0 before calling this script.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

# The embedded end-to-end tests run the binary chrooted into a folder without /proc, where a
# sanitized program can read neither its options nor the thread list that leak checking needs, so
# it fails at exit whatever it did. They run in the plain build's job; the code they cover runs
# here through run control's in-process tests.
ctest --test-dir build-asan --output-on-failure -j2 -E '^EmbeddedEndToEndTest\.' "$@"
