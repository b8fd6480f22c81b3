#!/usr/bin/env bash
# Builds generate_report and makes the three example reports in out/ from the files in examples/.
#   examples/run_examples.sh              build the program first (cmake -S . -B build; only the
#                                         program's target: the test command builds the tests), then run
#   examples/run_examples.sh --no-build   use the existing build/generate_report
# Runs in PC mode from the repository's top folder, so that the settings' logo path
# (examples/logo.png) resolves.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--no-build" ]; then
  cmake -S . -B build
  cmake --build build -j2 --target generate_report
fi
program=build/generate_report
mkdir -p out

# The fit report takes its signatures from an inline block: the first data row, then the other rows,
# then the subject's and the operator's signature, the four parts separated by CR LF. (Given a data
# path instead, PC mode looks for the signatures beside a Windows "\tmp\" folder.)
crlf=$'\r\n'
block="fd:$(head -n 1 examples/fit_report.csv)${crlf}$(tail -n +2 examples/fit_report.csv)"
block+="${crlf}sig:$(cat examples/subject_signature.txt)${crlf}sig:$(cat examples/operator_signature.txt)"

status=0
"$program" "$block" out/fit_report -ifr -pc examples/report.cfg || status=$?
# The two list reports also try to create the instrument's PDF folder; where that is not allowed the
# program logs it and still saves to out/.
"$program" examples/calibration.csv out/calibration_summary -cs -pc examples/report.cfg || status=$?
"$program" examples/fit_test_log.csv out/fit_test_log -fl -pc examples/report.cfg || status=$?

if [ "$status" -ne 0 ]; then
  echo "run_examples: a report failed (exit status $status)" >&2
  exit "$status"
fi
ls -l out/fit_report.pdf out/calibration_summary.pdf out/fit_test_log.pdf
