#!/usr/bin/env bash
# End-to-end speed of the two list reports: the real binary turns generated fit log (-fl) and
# calibration (-cs) tables into PDFs in PC mode; prints rows, pages, wall and CPU seconds, peak memory
# and the PDF's size per run. The fit log runs three times: ASCII names, Windows-1252 names (bytes of
# that code page, as the Windows front end writes them) and Cyrillic names in UTF-8, which the
# embedded faces draw.
#
# Usage: bench/reports_bench.sh path/to/generate_report [rows...]
# Default row counts: 10000 100000 1000000. Everything is written to a temporary folder that is
# removed at the end.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 path/to/generate_report [rows...]" >&2
  exit 2
fi
binary=$(realpath "$1")
shift
counts=("$@")
[[ ${#counts[@]} -gt 0 ]] || counts=(10000 100000 1000000)

# The tests' 4 by 2 pixel PNG serves as the letterhead's logo.
logo=$(realpath "$(dirname "$0")/../tests/reporting/fixtures/list_logo.png")
settings="Line1=Bench Instruments Ltd"$'\r\n'"Line2=1 Main Street"$'\r\n'"Line3=Springfield"$'\r\n'"Logo=$logo"

. "$(dirname "$0")/inputs.sh"
. "$(dirname "$0")/harness.sh"
make_work_folder

run_one() {  # switch rows [names]
  local switch=$1 rows=$2 names=${3:-} csv="$work/in_${1#-}_$2.csv" pdf="$work/out_${1#-}_$2.pdf"
  if [[ $switch == -fl ]]; then make_fit_log "$rows" "$csv" "$names"; else make_calibration "$rows" "$csv"; fi
  /usr/bin/time -v -o "$work/time.txt" "$binary" "$csv" "$pdf" "$switch" -pc "$settings" \
    >"$work/console.txt" 2>&1 || { echo "run failed:"; cat "$work/console.txt"; exit 1; }
  local seconds cpu kib pages
  seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {
    n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$work/time.txt")
  # CPU time too: on a shared machine the wall clock also counts the other jobs' turns.
  cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$work/time.txt")
  kib=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
  if command -v pdfinfo >/dev/null; then
    pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
  else
    pages=$(grep -ac '/Type */Page[^s]' "$pdf" || true)
  fi
  printf '%-4s %-8s %9d rows %7d pages %7.2f s wall %7.2f s cpu %8.1f MB peak %7.1f MB pdf\n' \
    "$switch" "${names:-ascii}" "$rows" "$pages" "$seconds" "$cpu" "$(echo "$kib / 1024" | bc -l)" "$(echo "$(stat -c %s "$pdf") / 1048576" | bc -l)"
  rm -f "$csv" "$pdf"
}

for rows in "${counts[@]}"; do
  run_one -fl "$rows"
  run_one -fl "$rows" cp1252
  run_one -fl "$rows" cyrillic
  run_one -cs "$rows"
done
