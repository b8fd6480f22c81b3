# shellcheck shell=bash
# What every benchmark script needs around its runs (sourced, not run): a temporary folder, paired
# timing and medians.

# Makes `work`, a temporary folder removed when the script ends. The list reports in PC mode still
# create /reporting/PDF/: removed again too, if this run made it.
make_work_folder() {
  work=$(mktemp -d)
  made_reporting=0
  [[ -e /reporting ]] || made_reporting=1
  trap remove_work_folder EXIT
}
remove_work_folder() {
  rm -rf "$work"
  if [[ $made_reporting -eq 1 ]]; then rmdir /reporting/PDF /reporting 2>/dev/null || true; fi
}

# Runs a command with its output discarded and sets `elapsed_us` to its wall time. No subshell
# around the command: the fork and exec measured are the command's own.
elapsed_us=0
timed() {
  local start=${EPOCHREALTIME//[.,]/}
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  local end=${EPOCHREALTIME//[.,]/}
  elapsed_us=$((end - start))
}

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs functions A and B N times each, alternating which goes first, after one warming run of each
# (the page cache); prints "median_a_ms median_b_ms median_ratio".
paired() {  # n function_a function_b
  local n=$1 a=$2 b=$3 i ta tb
  "$a" >/dev/null 2>&1; "$b" >/dev/null 2>&1
  : >"$work/pairs"
  for ((i = 0; i < n; i++)); do
    if ((i % 2 == 0)); then
      timed "$a"; ta=$elapsed_us; timed "$b"; tb=$elapsed_us
    else
      timed "$b"; tb=$elapsed_us; timed "$a"; ta=$elapsed_us
    fi
    echo "$ta $tb" >>"$work/pairs"
  done
  echo "$(awk '{ print $1 / 1000 }' "$work/pairs" | median)" \
       "$(awk '{ print $2 / 1000 }' "$work/pairs" | median)" \
       "$(awk '{ print $1 / $2 }' "$work/pairs" | median)"
}
