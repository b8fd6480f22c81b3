#!/usr/bin/env bash
# Runs every report kind in every output mode under address-space limits (`ulimit -v`) from 16 MB
# to 160 MB in 8 MB steps, and checks that each run ends with status 0 and a complete PDF, or with
# status 255 and the one out-of-memory line, never with a signal or another message. Prints one
# line per limit (0: saved, M: out of memory, anything else a fault) and exits 1 when any run broke
# the promise.
#
# usage: bench/memory_ceiling.sh [--from MB] [--to MB] [--step MB] PROGRAM
#   PROGRAM  a generate_report built without sanitizers (they reserve more address space than any
#            limit here leaves)
# The runs are PC mode: a 100,000-row fit test log and calibration summary, and the example fit
# report with two 2,000-point signatures, each with the example logo. Writes only to a temporary
# folder, and removes /reporting/PDF again if the list reports made it.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
from=16
to=160
step=8
while [[ $# -gt 1 ]]; do
  case $1 in
    --from) from=$2; shift 2 ;;
    --to) to=$2; shift 2 ;;
    --step) step=$2; shift 2 ;;
    *) break ;;
  esac
done
if [[ $# -ne 1 ]]; then
  sed -n '2,/^set -e/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
program=$(realpath "$1")
[[ -x $program ]] || { echo "no $program" >&2; exit 2; }
. "$repo/bench/inputs.sh"
. "$repo/bench/harness.sh"

make_work_folder

crlf=$'\r\n'
logo=$repo/examples/logo.png
make_fit_log 100000 "$work/log.csv"
make_calibration 100000 "$work/cal.csv"
# The fit report's signatures are read beside its data: a data path holding "\tmp\" names them,
# here as file names holding backslashes in the temporary folder.
cp "$repo/examples/fit_report.csv" "$work/x\\tmp\\t1.csv"
make_signature 2000 1 "$work/x\\tmp\\sub_sigs\\t1.csv"
make_signature 2000 2 "$work/x\\tmp\\op_sigs\\t1.csv"

declare -A data=([-ifr]="$work/x\\tmp\\t1.csv" [-cs]="$work/cal.csv" [-fl]="$work/log.csv")
modes=(ordinary archival tagged both)
declare -A mode_lines=([ordinary]="" [archival]="${crlf}Archive=PDF/A-1b"
                       [tagged]="${crlf}Accessible=PDF/UA-1"
                       [both]="${crlf}Archive=PDF/A-1b${crlf}Accessible=PDF/UA-1")

# One run under `limit` MB: prints 0 (a complete PDF), M (the out-of-memory line) or what broke.
run_under() {  # limit switch mode
  local limit=$1 switch=$2 mode=$3 status=0
  local out="$work/out${switch}-$mode.pdf"
  rm -f "$out"
  (ulimit -v $((limit * 1024)) && exec "$program" "${data[$switch]}" "$out" "$switch" -pc \
    "Line1=Memory Bench${mode_lines[$mode]}${crlf}Logo=$logo") >"$work/stdout" 2>"$work/stderr" ||
    status=$?
  if [[ $status -eq 0 ]]; then
    if [[ $(tail -c 6 "$out" 2>/dev/null) == %%EOF* ]]; then echo 0; else echo "0-incomplete"; fi
  elif [[ $status -eq 255 ]] &&
       tail -n 1 "$work/stderr" | grep -Eq '^[0-9/]{10} [0-9:]{8} Cannot make PDF: out of memory$'; then
    if [[ -e $out ]]; then echo "M-with-pdf"; else echo M; fi
  elif [[ $status -gt 128 ]]; then
    echo "signal$((status - 128))"
  else
    echo "status$status:$(tail -n 1 "$work/stderr")"
  fi
}

header="limit MB"
for switch in -ifr -cs -fl; do for mode in "${modes[@]}"; do header+=" $switch/$mode"; done; done
echo "$header"
broken=0
for ((limit = from; limit <= to; limit += step)); do
  line="$limit"
  for switch in -ifr -cs -fl; do
    for mode in "${modes[@]}"; do
      result=$(run_under "$limit" "$switch" "$mode")
      [[ $result == 0 || $result == M ]] || broken=1
      line+=" $result"
    done
  done
  echo "$line"
done
if [[ $broken -eq 1 ]]; then
  echo "some runs broke the promise (see above)" >&2
  exit 1
fi
echo "every run ended with status 0 or with the out-of-memory message"
