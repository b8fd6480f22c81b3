#!/usr/bin/env bash
# Thread sanitizer job: the page compressor is the one place where two threads share data (the
# drawing thread hands closed pages to a worker and compresses some itself). Builds the writer's
# tests with ThreadSanitizer in build-tsan and runs the tests that compress on two threads, many
# times over, so that a race shows however the threads happen to interleave. Extra arguments go to
# the test program (e.g. --gtest_repeat=200).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS=-fsanitize=thread \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan -j2 --target pdfwriter_tests

# halt_on_error: the first race fails the run, with both threads' stacks.
TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1}" build-tsan/tests/pdfwriter/pdfwriter_tests \
  --gtest_filter='*PageCompressor*:PageWriterCompressionTest.*' --gtest_repeat=20 \
  --gtest_brief=1 "$@"
