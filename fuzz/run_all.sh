#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time.
#   fuzz/run_all.sh [seconds-per-target | --smoke] [target...]
# Seeds come from fuzz/corpus/<target>/; what the run finds is kept in build-fuzz/corpus/<target>/
# and crashes in build-fuzz/findings/<target>/. Prints one summary line per target.
# --smoke (CI): each target runs its seeds and then a fixed number of inputs made from them with a
# fixed seed (GR_FUZZ_SMOKE_RUNS, default 300), the same inputs every time, into a fresh corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
smoke=0
if [[ ${1:-} == --smoke ]]; then
  smoke=1
  runs=${GR_FUZZ_SMOKE_RUNS:-300}
  limit=(-seed=1 -runs="$runs")
  shown="$runs runs"
else
  seconds=${1:-60}
  limit=(-max_total_time="$seconds")
  shown="${seconds}s"
fi
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_table fuzz_signatures fuzz_settings fuzz_png fuzz_jpeg
                                     fuzz_gif fuzz_inflate fuzz_text fuzz_fitreport fuzz_face)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DGR_FUZZ=ON -DGR_BUILD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j2 --target "${targets[@]}" >/dev/null

status=0
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t findings=build-fuzz/findings/$t
  [[ $smoke -eq 0 ]] || rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  log=build-fuzz/$t.log
  if ! build-fuzz/fuzz/$t "${limit[@]}" -rss_limit_mb=2048 -max_len=65536 \
       -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "fuzz/corpus/$t" >"$log" 2>&1; then
    status=1
    [[ $smoke -eq 0 ]] || tail -n 40 "$log"
  fi
  execs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
  crashes=$(find "$findings" -type f | wc -l)
  echo "$t: ${execs:-?} executions ($shown), $crashes findings"
done
exit $status
