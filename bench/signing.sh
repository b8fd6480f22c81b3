#!/usr/bin/env bash
# What signing costs, with the real binary, paired run by run against the same report unsigned:
#   1. a typical fit report (600 x 300 PNG logo, 8 steps, two 400-point signatures) signed with an
#      RSA-2048 and with an ECDSA P-256 key (PKCS#12 files), each against the unsigned report;
#   2. a 100,000-row fit test log in PC mode signed with the RSA key, against the unsigned log.
# Paired runs alternate which side goes first; the ratio is the median of the pairs' ratios. The
# keys are throwaway ones made with openssl in a temporary folder, which is removed afterwards.
#
# usage: bench/signing.sh [--runs N] [--big-runs N] BUILD_DIR
#   BUILD_DIR     a Release build: BUILD_DIR/generate_report
#   --runs N      pairs for the typical report (default 30)
#   --big-runs N  pairs for the 100,000-row log (default 5)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
runs=30
big_runs=5
while [[ $# -gt 1 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --big-runs) big_runs=$2; shift 2 ;;
    *) break ;;
  esac
done
if [[ $# -ne 1 ]]; then
  sed -n '2,/^set -e/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
program=$(realpath "$1")/generate_report
[[ -x $program ]] || { echo "no $program" >&2; exit 2; }
. "$repo/bench/inputs.sh"
. "$repo/bench/harness.sh"
make_work_folder


# The keys.
export GR_SIGN_PASSWORD=bench
(
  cd "$work" && umask 077
  openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Bench CA" \
    -addext "basicConstraints=critical,CA:true" -addext "keyUsage=critical,keyCertSign"
  for key in rsa ec; do
    case $key in
      rsa) new=(-newkey rsa:2048) ;;
      ec) new=(-newkey ec -pkeyopt ec_paramgen_curve:P-256) ;;
    esac
    openssl req "${new[@]}" -nodes -keyout $key.key -out $key.csr -subj "/CN=Bench $key"
    openssl x509 -req -in $key.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -out $key.pem
    openssl pkcs12 -export -inkey $key.key -in $key.pem -certfile ca.pem -out $key.p12 \
      -passout env:GR_SIGN_PASSWORD
  done
) >/dev/null 2>&1

crlf=$'\r\n'
settings="Line1=Bench Instruments Ltd${crlf}Line2=1 Main Street${crlf}Line3=Springfield"
settings+="${crlf}Logo=$repo/bench/fixtures/logo_600x300.png"
make_signature 400 1 "$work/subject.txt"
make_signature 400 2 "$work/operator.txt"
fit=$repo/examples/fit_report.csv
block="fd:$(head -n 1 "$fit")${crlf}$(tail -n +2 "$fit")${crlf}sig:$(cat "$work/subject.txt")"
block+="${crlf}sig:$(cat "$work/operator.txt")"
make_fit_log 100000 "$work/log.csv"

written=0
report() {  # extra settings
  written=$((written + 1))
  "$program" "$block" "$work/typical-$written.pdf" -ifr -pc "$settings$1"
}
unsigned_report() { report ""; }
rsa_report() { report "${crlf}Sign=$work/rsa.p12"; }
ec_report() { report "${crlf}Sign=$work/ec.p12"; }
log() {
  written=$((written + 1))
  "$program" "$work/log.csv" "$work/log-$written.pdf" -fl -pc "$settings$1"
}
unsigned_log() { log ""; }
rsa_log() { log "${crlf}Sign=$work/rsa.p12"; }

row() { printf '%-44s %-30s %s\n' "$@"; }
row "what" "signed / unsigned ms (median)" "ratio (median of pairs)"
read -r a b r < <(paired "$runs" rsa_report unsigned_report)
row "typical fit report, RSA-2048" "$a / $b" "$r (target <= 2)"
read -r a b r < <(paired "$runs" ec_report unsigned_report)
row "typical fit report, ECDSA P-256" "$a / $b" "$r (target <= 2)"
read -r a b r < <(paired "$big_runs" rsa_log unsigned_log)
row "100,000-row fit test log, RSA-2048" "$a / $b" "$r (target <= 1.2)"
