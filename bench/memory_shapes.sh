#!/usr/bin/env bash
# Measures peak memory (/usr/bin/time's maximum resident set) of the program on inputs of odd shapes
# at the input limits, for each output mode, against the promised bound: 4 times the largest input
# (test data, each signature, settings, logo) plus 64 MB. Prints a Markdown table, one row per
# shape: peak MB and wall seconds in the ordinary, archival, tagged and archival+tagged modes, a "!"
# after a figure over the bound. Exits 1 when any run fails or goes over.
#
# usage: bench/memory_shapes.sh [--only NAME...] PROGRAM
#   PROGRAM   a Release generate_report (e.g. build-bench/generate_report)
#   --only    measure only the named shapes (field, row, commas, cp1252, utf16, log, calibration,
#             word, signatures)
# Needs /usr/bin/time (package time) and iconv. Writes only to a temporary folder (about 1 GB at
# its fullest), and removes /reporting/PDF again if the list reports made it. Takes several minutes.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
only=()
while [[ $# -gt 1 ]]; do
  case $1 in
    --only) only+=("$2"); shift 2 ;;
    *) break ;;
  esac
done
if [[ $# -ne 1 ]]; then
  sed -n '2,/^set -e/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
program=$(realpath "$1")
[[ -x $program ]] || { echo "no $program" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 2; }
. "$repo/bench/inputs.sh"
. "$repo/bench/harness.sh"

make_work_folder

crlf=$'\r\n'
header="Date,Time,Subject,Respirator,Protocol,Size,Fit Factor,Operator,Result"
mib=1048576

# Each shape: its report switch, a short description, and a function that writes its data file as
# $work/data (and, for the fit report, its signatures beside it).
shape_field() {  # one 64 MiB field
  { echo "$header"; printf '2024-04-02,08:30,Doe J.,3M 7502,OSHA CNP,Med,218,Whitaker Sam,'
    head -c $((64 * mib)) /dev/zero | tr '\0' x; echo; } >"$work/data"
}
shape_row() {  # one row of nine fields making the file 256 MiB
  local field=$(((256 * mib - ${#header} - 20) / 9))
  { echo "$header"
    for i in 1 2 3 4 5 6 7 8 9; do
      head -c "$field" /dev/zero | tr '\0' "$i"
      [[ $i -lt 9 ]] && printf ','
    done
    echo; } >"$work/data"
}
shape_commas() {  # 49 MB of commas in rows of 1,000 fields (49 million, under the limit)
  { echo "$header"
    local row
    row=$(printf ',%.0s' $(seq 999))
    for ((i = 0; i < 49000; i++)); do echo "$row"; done; } >"$work/data"
}
shape_cp1252() { make_fit_log 850000 "$work/data" cp1252; }  # 64 MiB, names in Windows-1252
shape_utf16() {  # 64 MiB of UTF-16 (little-endian, with its byte-order mark), Cyrillic names
  make_fit_log 420000 "$work/utf8" cyrillic
  { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$work/utf8"; } >"$work/data"
  rm -f "$work/utf8"
}
shape_log() { make_fit_log 1000000 "$work/data"; }
shape_calibration() { make_calibration 1000000 "$work/data"; }
# The fit report's signatures are read beside its data: a data path holding "\tmp\" names them,
# here as file names holding backslashes in the temporary folder.
fit_data=$work/x\\tmp\\t1.csv
shape_word() {  # a fit report whose subject's name is one word of 1 MiB, wrapped over many pages
  { printf 'Doe,'; head -c $mib /dev/zero | tr '\0' J; printf ','
    head -n 1 "$repo/examples/fit_report.csv" | cut -d, -f3-
    tail -n +2 "$repo/examples/fit_report.csv"; } >"$fit_data"
  make_signature 400 1 "$work/x\\tmp\\sub_sigs\\t1.csv"
  make_signature 400 2 "$work/x\\tmp\\op_sigs\\t1.csv"
}
shape_signatures() {  # two signatures of 64 MiB each (their limit)
  cp "$repo/examples/fit_report.csv" "$fit_data"
  local points=$((64 * mib / 16))
  awk -v n="$points" 'BEGIN { for (i = 0; i < n; i++) printf "%06d,%07d\n", 100 + i % 500, 20 + (i * 37) % 150 }' \
    >"$work/x\\tmp\\sub_sigs\\t1.csv"
  cp "$work/x\\tmp\\sub_sigs\\t1.csv" "$work/x\\tmp\\op_sigs\\t1.csv"
}

shapes=(field row commas cp1252 utf16 log calibration word signatures)
declare -A switch_of=([field]=-fl [row]=-fl [commas]=-fl [cp1252]=-fl [utf16]=-fl [log]=-fl
                      [calibration]=-cs [word]=-ifr [signatures]=-ifr)
declare -A title_of=(
  [field]="fit test log, one 64 MiB field"
  [row]="fit test log, one data row of 256 MiB (9 fields)"
  [commas]="fit test log, 49 MB of commas (rows of 1,000 empty fields)"
  [cp1252]="fit test log, 64 MiB of Windows-1252 text (850,000 rows)"
  [utf16]="fit test log, 64 MiB of UTF-16 text (420,000 rows, Cyrillic)"
  [log]="fit test log, 1,000,000 rows"
  [calibration]="calibration summary, 1,000,000 rows"
  [word]="fit report, a 1 MiB name without a break"
  [signatures]="fit report, two 64 MiB signatures")
modes=(ordinary archival tagged both)
declare -A mode_lines=([ordinary]="" [archival]="${crlf}Archive=PDF/A-1b"
                       [tagged]="${crlf}Accessible=PDF/UA-1"
                       [both]="${crlf}Archive=PDF/A-1b${crlf}Accessible=PDF/UA-1")

largest_input() {  # the largest of the shape's files, in bytes
  local largest=0 size file
  for file in "$@"; do
    size=$(stat -c %s "$file")
    ((size > largest)) && largest=$size
  done
  echo "$largest"
}

echo "| Shape | Largest input | Bound | Ordinary | Archival | Tagged | Archival + tagged |"
echo "|---|---|---|---|---|---|---|"
failed=0
for shape in "${shapes[@]}"; do
  if [[ ${#only[@]} -gt 0 && " ${only[*]} " != *" $shape "* ]]; then continue; fi
  rm -rf "$work"/*
  "shape_$shape"
  switch=${switch_of[$shape]}
  if [[ $switch == -ifr ]]; then
    input=$fit_data
    largest=$(largest_input "$fit_data" "$work/x\\tmp\\sub_sigs\\t1.csv" "$work/x\\tmp\\op_sigs\\t1.csv")
  else
    input=$work/data
    largest=$(largest_input "$input")
  fi
  bound=$(awk -v b="$largest" 'BEGIN { printf "%.0f", 4 * b / 1e6 + 64 }')
  line="| ${title_of[$shape]} | $(awk -v b="$largest" 'BEGIN { printf "%.0f MB", b / 1e6 }') | $bound MB |"
  for mode in "${modes[@]}"; do
    if /usr/bin/time -f '%M %e' -o "$work/time.txt" "$program" "$input" "$work/out.pdf" "$switch" \
         -pc "Line1=Memory Bench${mode_lines[$mode]}" >/dev/null 2>"$work/stderr"; then
      read -r kb seconds <"$work/time.txt"
      mb=$(awk -v k="$kb" 'BEGIN { printf "%.0f", k * 1024 / 1e6 }')
      mark=""
      if ((mb > bound)); then mark=" !"; failed=1; fi
      line+=" $mb MB, $seconds s$mark |"
    else
      line+=" failed: $(tail -n 1 "$work/stderr" | cut -c21-) |"
      failed=1
    fi
    rm -f "$work/out.pdf"
  done
  echo "$line"
done
exit $failed
