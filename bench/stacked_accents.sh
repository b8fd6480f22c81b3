#!/usr/bin/env bash
# Time of a fit report whose subject's first name is one letter carrying N acute accents (U+0301)
# and then N cedillas (U+0327), typed apart: the worst case for composing and reordering marks. The
# time should grow in proportion to the marks (twice the marks, twice the time), not to their square.
# Prints, for each N, the field's size, wall and CPU seconds, CPU microseconds per thousand marks and
# peak memory; the example report with its ordinary name comes first, as the base line.
#
# Usage: bench/stacked_accents.sh path/to/generate_report [marks...]
# Default marks (of each kind): 6000 12000 24000 48000 96000 192000. Everything is written to a
# temporary folder that is removed at the end.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 path/to/generate_report [marks...]" >&2
  exit 2
fi
binary=$(realpath "$1")
shift
counts=("$@")
[[ ${#counts[@]} -gt 0 ]] || counts=(6000 12000 24000 48000 96000 192000)

examples=$(realpath "$(dirname "$0")/../examples")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The example fit report with its first name field (the header row's second field) replaced.
make_data() {  # marks file
  python3 - "$1" "$examples/fit_report.csv" >"$2" <<'PY'
import sys
marks = int(sys.argv[1])
lines = open(sys.argv[2], encoding="utf-8").read().split("\n")
fields = lines[0].split(",")
fields[1] = "J" + "\u0301" * marks + "\u0327" * marks if marks else fields[1]
lines[0] = ",".join(fields)
sys.stdout.write("\n".join(lines))
PY
}

run_one() {  # marks
  local marks=$1 csv="$work/in_$1.csv" pdf="$work/out_$1.pdf"
  make_data "$marks" "$csv"
  /usr/bin/time -v -o "$work/time.txt" "$binary" "$csv" "$pdf" -ifr -pc "Line1=Bench" \
    >"$work/console.txt" 2>&1 || { echo "run failed:"; cat "$work/console.txt"; exit 1; }
  local seconds cpu kib per_thousand
  seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {
    n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$work/time.txt")
  # CPU time too: on a shared machine the wall clock also counts the other jobs' turns.
  cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$work/time.txt")
  kib=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
  per_thousand=$([[ $marks -gt 0 ]] && echo "$cpu * 1000000 / ($marks * 2 / 1000)" | bc -l || echo 0)
  printf '%7d + %7d marks %9d bytes %7.2f s wall %7.2f s cpu %9.1f us cpu/1000 marks %7.1f MB peak\n' \
    "$marks" "$marks" "$(stat -c %s "$csv")" "$seconds" "$cpu" "$per_thousand" "$(echo "$kib / 1024" | bc -l)"
  rm -f "$csv" "$pdf"
}

run_one 0
for n in "${counts[@]}"; do run_one "$n"; done
