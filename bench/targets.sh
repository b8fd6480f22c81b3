#!/usr/bin/env bash
# Measures the program's five speed and memory targets with the real binary and prints one table:
#   1. a typical fit report (600 x 300 PNG logo, 8 steps, two 400-point signatures) against
#      starting /bin/true, paired run by run, each run writing a new report (and once more with
#      each run replacing the report before it);
#   2. a 100,000-row fit test log in PC mode with a logo against the same table drawn by libharu
#      (bench/hpdf_fit_log.c), paired, each run writing a new PDF (and once more with each run
#      replacing the PDF before it), and the program's peak memory;
#   3. 1,000,000 rows, -fl and -cs: peak memory, and time against 100,000 rows, paired;
#   4. the instrument's aarch64 build under qemu-aarch64-static: the typical fit report's time;
#   5. the 100,000-row fit test log tagged (Accessible=PDF/UA-1) against the same log untagged,
#      paired, and the tagged run's peak memory.
# Paired runs alternate which program goes first, and the ratio is the median of the pairs' ratios,
# so that a machine busy with other work slows both sides alike.
#
# usage: bench/targets.sh [--runs N] [--big-runs N] [--arm PROGRAM] [--no-million] BUILD_DIR
#   BUILD_DIR     a build with -DGR_BUILD_BENCH=ON (Release): BUILD_DIR/generate_report and
#                 BUILD_DIR/bench/hpdf_fit_log (built when libhpdf-dev is installed)
#   --runs N      pairs for target 1 and runs for target 4 (default 30)
#   --big-runs N  pairs for targets 2 and 3 (default 3)
#   --arm PROGRAM the aarch64 generate_report (default: build-arm/generate_report when present)
#   --no-million  skip target 3
# Needs /usr/bin/time (package time), qemu-user-static for target 4, and perf (linux-perf) for the
# CPU-time figure of target 1. Writes only to a temporary
# folder, and removes /reporting/PDF again if the list reports' PC runs made it.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
runs=30
big_runs=3
arm=$repo/build-arm/generate_report
million=1
while [[ $# -gt 1 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --big-runs) big_runs=$2; shift 2 ;;
    --arm) arm=$2; shift 2 ;;
    --no-million) million=0; shift ;;
    *) break ;;
  esac
done
if [[ $# -ne 1 ]]; then
  sed -n '2,/^set -e/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
build=$(realpath "$1")
program=$build/generate_report
harness=$build/bench/hpdf_fit_log
[[ -x $program ]] || { echo "no $program" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 2; }
. "$repo/bench/inputs.sh"
. "$repo/bench/harness.sh"

make_work_folder

# ---- timing helpers -------------------------------------------------------------------------------


# Peak resident memory in MB and wall seconds of one run: "mb seconds cpu_seconds".
measure_run() {
  /usr/bin/time -f '%M %e %U %S' -o "$work/time.txt" "$@" >/dev/null 2>&1 ||
    { echo "failed: $*" >&2; exit 1; }
  awk '{ printf "%.1f %.2f %.2f\n", $1 / 1024, $2, $3 + $4 }' "$work/time.txt"
}

# Mean CPU milliseconds (task-clock, the program and its children) of N runs, from perf stat: on a
# machine busy with other work this moves far less than the wall time. `before_each`, when set, is
# a command run before each run, outside the measure.
cpu_ms() {  # n command...
  local n=$1; shift
  perf stat -x, -e task-clock -r "$n" ${before_each:+--pre "$before_each"} -o "$work/perf.txt" "$@" \
    >/dev/null 2>&1 ||
    { echo "failed: $*" >&2; exit 1; }
  awk -F, '/task-clock/ { print $1 }' "$work/perf.txt"
}

row() { printf '%-44s %-34s %s\n' "$@"; }

# ---- inputs ---------------------------------------------------------------------------------------

logo=$repo/bench/fixtures/logo_600x300.png
crlf=$'\r\n'
settings="Line1=Bench Instruments Ltd${crlf}Line2=1 Main Street${crlf}Line3=Springfield${crlf}Logo=$logo"
make_signature 400 1 "$work/subject.txt"
make_signature 400 2 "$work/operator.txt"
fit=$repo/examples/fit_report.csv  # 8 steps and a PPE line
block="fd:$(head -n 1 "$fit")${crlf}$(tail -n +2 "$fit")${crlf}sig:$(cat "$work/subject.txt")"
block+="${crlf}sig:$(cat "$work/operator.txt")"

# Each run writes a new report, as an operator's runs do (one report per subject and test). Writing
# over an existing report is measured apart: on ext4, renaming a new file over an old one makes the
# kernel start writing the new file out at once (auto_da_alloc, which keeps the old or the new
# report after a crash), and that wait is the file system's, not the program's.
reports_written=0
typical_report() {
  reports_written=$((reports_written + 1))
  "$program" "$block" "$work/typical-$reports_written.pdf" -ifr -pc "$settings"
}
typical_report_replacing() { "$program" "$block" "$work/typical.pdf" -ifr -pc "$settings"; }
process_start() { /bin/true; }

# The logs too: each side writes a new PDF each run, and writing over the last one is measured apart
# (the 7 MB file makes the rename's wait for the file system several milliseconds).
make_fit_log 100000 "$work/log_100k.csv"
logs_written=0
log_100k() {
  logs_written=$((logs_written + 1))
  "$program" "$work/log_100k.csv" "$work/log-$logs_written.pdf" -fl -pc "$settings"
}
hpdf_100k() {
  logs_written=$((logs_written + 1))
  "$harness" "$work/log_100k.csv" "$logo" "$work/hpdf-$logs_written.pdf"
}
log_100k_replacing() { "$program" "$work/log_100k.csv" "$work/log.pdf" -fl -pc "$settings"; }
hpdf_100k_replacing() { "$harness" "$work/log_100k.csv" "$logo" "$work/hpdf.pdf"; }

echo "generate_report: $program ($(stat -c %s "$program") bytes)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores"
row "target" "measured" "goal"

# ---- 1. typical fit report ------------------------------------------------------------------------
result=$(paired "$runs" typical_report process_start)
read -r report_ms true_ms ratio <<<"$result"
row "1 typical fit report / /bin/true ($runs pairs)" \
  "$(printf '%.2fx (%.1f ms / %.1f ms)' "$ratio" "$report_ms" "$true_ms")" "<= 3.0x"
result=$(paired "$runs" typical_report_replacing process_start)
read -r report_ms true_ms ratio <<<"$result"
row "1 the same, replacing the previous report" \
  "$(printf '%.2fx (%.1f ms / %.1f ms)' "$ratio" "$report_ms" "$true_ms")" ""
if command -v perf >/dev/null && perf stat -e task-clock true >/dev/null 2>&1; then
  # A new report each run here too (the old one removed before it, outside the measure).
  report_cpu=$(before_each="rm -f $work/typical.pdf" \
               cpu_ms "$runs" "$program" "$block" "$work/typical.pdf" -ifr -pc "$settings")
  true_cpu=$(cpu_ms "$runs" /bin/true)
  row "1 the same in CPU time (perf task-clock)" \
    "$(awk -v r="$report_cpu" -v t="$true_cpu" 'BEGIN { printf "%.2fx (%.2f ms / %.2f ms)", r / t, r, t }')" ""
fi

# ---- 2. 100,000-row fit test log ------------------------------------------------------------------
if [[ -x $harness ]]; then
  result=$(paired "$big_runs" log_100k hpdf_100k)
  read -r log_ms hpdf_ms ratio <<<"$result"
  row "2 100k-row -fl / libharu ($big_runs pairs)" \
    "$(printf '%.3fx (%.0f ms / %.0f ms)' "$ratio" "$log_ms" "$hpdf_ms")" "<= 0.10x"
  rm -f "$work"/log-*.pdf "$work"/hpdf-*.pdf
  result=$(paired "$big_runs" log_100k_replacing hpdf_100k_replacing)
  read -r log_ms hpdf_ms ratio <<<"$result"
  row "2 the same, replacing the previous PDFs" \
    "$(printf '%.3fx (%.0f ms / %.0f ms)' "$ratio" "$log_ms" "$hpdf_ms")" ""
else
  row "2 100k-row -fl / libharu" "skipped: no $harness" "<= 0.10x"
fi
result=$(measure_run "$program" "$work/log_100k.csv" "$work/log.pdf" -fl -pc "$settings")
read -r mb _ _ <<<"$result"
row "2 100k-row -fl peak memory" "$mb MB" "<= 40 MB"

# ---- 3. 1,000,000 rows ----------------------------------------------------------------------------
# CPU milliseconds that the shell's waited-for children had used (user and system, to the
# millisecond) when `times` wrote `file`. `times` itself must run in the shell that ran the program:
# a subshell, such as $(times), starts counting again from nothing.
children_cpu_ms() {  # file
  awk 'FNR == 2 { for (i = 1; i <= 2; i++) { split($i, p, "m"); ms += p[1] * 60000 + p[2] * 1000 } }
       END { printf "%.0f\n", ms }' "$1"
}
# One run on a table: sets run_ms (wall), run_cpu_ms and run_mb (peak memory).
table_run() {  # switch csv
  times >"$work/times"
  local cpu_before
  cpu_before=$(children_cpu_ms "$work/times")
  timed /usr/bin/time -f '%M' -o "$work/peak" "$program" "$2" "$work/sized.pdf" "$1" -pc "$settings"
  run_ms=$((elapsed_us / 1000))
  times >"$work/times"
  run_cpu_ms=$(($(children_cpu_ms "$work/times") - cpu_before))
  run_mb=$(awk '{ printf "%.1f", $1 / 1024 }' "$work/peak")
}
# The 100,000-row and the 1,000,000-row table, run by run in pairs that alternate which goes first,
# so that a change in the machine's pace between them does not show as a change in the ratio.
# Prints "big_peak_mb small_ms big_ms wall_ratio cpu_ratio", medians over the pairs.
sized_pairs() {  # switch small_csv big_csv
  local i small_ms small_cpu big_ms big_cpu big_mb=0
  : >"$work/sized"
  for ((i = 0; i < big_runs; i++)); do
    if ((i % 2 == 0)); then
      table_run "$1" "$2"; small_ms=$run_ms small_cpu=$run_cpu_ms
      table_run "$1" "$3"; big_ms=$run_ms big_cpu=$run_cpu_ms big_mb=$run_mb
    else
      table_run "$1" "$3"; big_ms=$run_ms big_cpu=$run_cpu_ms big_mb=$run_mb
      table_run "$1" "$2"; small_ms=$run_ms small_cpu=$run_cpu_ms
    fi
    echo "$small_ms $big_ms $small_cpu $big_cpu" >>"$work/sized"
  done
  echo "$big_mb" \
       "$(awk '{ print $1 }' "$work/sized" | median)" "$(awk '{ print $2 }' "$work/sized" | median)" \
       "$(awk '{ print $2 / $1 }' "$work/sized" | median)" \
       "$(awk '{ print $4 / ($3 > 0 ? $3 : 1) }' "$work/sized" | median)"
}
if [[ $million -eq 1 ]]; then
  make_calibration 100000 "$work/cal_100k.csv"
  make_fit_log 1000000 "$work/log_1m.csv"
  make_calibration 1000000 "$work/cal_1m.csv"
  for switch in -fl -cs; do
    if [[ $switch == -fl ]]; then small=$work/log_100k.csv big=$work/log_1m.csv
    else small=$work/cal_100k.csv big=$work/cal_1m.csv; fi
    read -r big_mb small_ms big_ms wall_ratio cpu_ratio <<<"$(sized_pairs "$switch" "$small" "$big")"
    row "3 1M-row $switch peak memory" "$big_mb MB" "<= 250 MB"
    row "3 1M-row $switch / 100k-row ($big_runs pairs)" \
      "$(printf '%.1fx wall (%.0f ms / %.0f ms), %.1fx cpu' "$wall_ratio" "$big_ms" "$small_ms" \
         "$cpu_ratio")" "<= 12x"
  done
fi

# ---- 5. 100,000-row tagged fit test log ------------------------------------------------------------
tagged_settings="$settings${crlf}Accessible=PDF/UA-1"
tagged_100k() {
  logs_written=$((logs_written + 1))
  "$program" "$work/log_100k.csv" "$work/tagged-$logs_written.pdf" -fl -pc "$tagged_settings"
}
result=$(paired "$big_runs" tagged_100k log_100k)
read -r tagged_ms log_ms ratio <<<"$result"
row "5 100k-row tagged -fl / untagged ($big_runs pairs)" \
  "$(printf '%.2fx (%.0f ms / %.0f ms)' "$ratio" "$tagged_ms" "$log_ms")" "<= 5.5x"
rm -f "$work"/tagged-*.pdf "$work"/log-*.pdf
result=$(measure_run "$program" "$work/log_100k.csv" "$work/tagged.pdf" -fl -pc "$tagged_settings")
read -r mb _ _ <<<"$result"
row "5 100k-row tagged -fl peak memory" "$mb MB" "<= 150 MB"

# ---- 4. the instrument's build under qemu ---------------------------------------------------------
qemu=$(command -v qemu-aarch64-static || true)
if [[ -x $arm && -n $qemu ]]; then
  arm_report() { "$qemu" "$arm" "$block" "$work/arm.pdf" -ifr -pc "$settings"; }
  arm_report >/dev/null 2>&1
  : >"$work/arm"
  for ((i = 0; i < runs; i++)); do timed arm_report; echo "$elapsed_us" >>"$work/arm"; done
  row "4 aarch64 typical fit report under qemu" \
    "$(awk '{ print $1 / 1000 }' "$work/arm" | median | xargs printf '%.0f ms (median of '"$runs"')')" \
    "reported"
else
  row "4 aarch64 typical fit report under qemu" "skipped: no $arm or no qemu-aarch64-static" ""
fi
