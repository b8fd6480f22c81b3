#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time.
#   fuzz/run_all.sh [seconds-per-target] [target...]
# Seeds come from fuzz/corpus/<target>/; what the run finds is kept in build-fuzz/corpus/<target>/
# and crashes in build-fuzz/findings/<target>/. Prints one summary line per target.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_table fuzz_signatures fuzz_settings fuzz_png fuzz_jpeg
                                     fuzz_gif fuzz_inflate fuzz_text fuzz_fitreport)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DGR_FUZZ=ON -DGR_BUILD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j2 --target "${targets[@]}" >/dev/null

status=0
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t findings=build-fuzz/findings/$t
  mkdir -p "$corpus" "$findings"
  log=build-fuzz/$t.log
  if ! build-fuzz/fuzz/$t -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
       -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "fuzz/corpus/$t" >"$log" 2>&1; then
    status=1
  fi
  execs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
  crashes=$(find "$findings" -type f | wc -l)
  echo "$t: ${execs:-?} executions in ${seconds}s, $crashes findings"
done
exit $status
