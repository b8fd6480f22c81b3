#!/usr/bin/env bash
# End-to-end runs of the aarch64 generate_report under qemu's user-mode emulation, in embedded mode
# as on the instrument: fixed folders, settings file, output folder and completion notice.
#
# usage: e2e_test.sh PROGRAM NATIVE_PROGRAM WORK_DIR     (as root)
#   PROGRAM         the statically linked aarch64 generate_report
#   NATIVE_PROGRAM  a native build of the same sources; the PDFs must hold the same objects
#   WORK_DIR        where the scratch root file system is made (and removed afterwards)
#
# The program runs chrooted in a scratch root that holds only what the instrument would: /tmp,
# /data/Subject_Sigs, /data/Operator_Sigs, /reporting/config and the signalling program
# /linux-obj/bin/ostrel, here a stub that logs its arguments. The host's own folders of those names
# are never touched. The stub is a host program: qemu hands the program's exec to the host kernel.
set -euo pipefail

program=$(realpath "$1")
native=$(realpath "$2")
work=$(realpath -m "$3")
repo=$(cd "$(dirname "$0")/../.." && pwd)
data=$repo/platforms/testdata
. "$repo/platforms/common/e2e_lib.sh"

[ "$(id -u)" -eq 0 ] || { echo "e2e_test.sh needs root for chroot" >&2; exit 1; }
qemu=$(command -v qemu-aarch64-static) || { echo "qemu-aarch64-static is missing" >&2; exit 1; }

mkdir -p "$work"
scratch=$(mktemp -d "$work/scratch.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cases_root=$scratch/cases
root=$scratch/root
mkdir -p "$root"/{tmp,data/Subject_Sigs,data/Operator_Sigs,reporting/config,linux-obj/bin,etc,out,cfg}
cp "$qemu" "$root/qemu-aarch64-static"
cp "$program" "$root/generate_report"
[ -e /etc/localtime ] && cp -L /etc/localtime "$root/etc/localtime"
cc -static -O2 -o "$root/linux-obj/bin/ostrel" "$repo/platforms/common/ostrel_stub.c"

grep -v 'ppe:' "$data/fit_report.csv" >"$root/tmp/fit.csv"   # no PPE row on the instrument
cp "$data/subject_signature.txt" "$root/data/Subject_Sigs/fit.csv"
cp "$data/operator_signature.txt" "$root/data/Operator_Sigs/fit.csv"
cp "$data/calibration.csv" "$root/tmp/cal.csv"
cp "$data/fit_test_log.csv" "$root/tmp/log.csv"
grep -v 'ppe:' "$data/fit_report_utf8.csv" >"$root/tmp/utf8.csv"
grep -v 'ppe:' "$data/fit_report_rtl.csv" >"$root/tmp/rtl.csv"
cp "$data/logo.png" "$root/reporting/Logo.png"
cp "$data/logo.jpg" "$data/logo.gif" "$root/reporting/"
cp "$data/logo.gif" "$root/cfg/"

# The notice's standard streams go to /dev/null: a device node where the container allows one,
# else the host's node bound over a plain file in a private mount namespace.
mkdir -p "$root/dev"
if mknod -m 666 "$root/dev/null" c 1 3 2>/dev/null; then
  RUNNER=(chroot "$root" /qemu-aarch64-static /generate_report)
else
  touch "$root/dev/null"
  RUNNER=(unshare -m sh -c 'mount --bind /dev/null "$0/dev/null" &&
            exec chroot "$0" /qemu-aarch64-static /generate_report "$@"' "$root")
fi
notices=$root/linux-obj/notices.log
settings() { printf '%s\n' "$@" >"$root/reporting/config/report.cfg"; }
expect_notices() {
  local expected=""
  local line
  for line in "$@"; do expected+="$line"$'\n'; done
  [ "$(cat "$notices" 2>/dev/null)"$'\n' = "$expected" ] || [ -z "$expected" -a ! -s "$notices" ] ||
    fail "notices were '$(cat "$notices" 2>/dev/null | tr '\n' '|')', expected '$(printf '%s' "$expected" | tr '\n' '|')'"
  rm -f "$notices"
}
crlf=$'\r\n'
record_line='&{[Rivera Ana Welder Harbor Fabrication PFT-31002 2024-02-20 2024-07-01 1719835200] [OSHA CNP 15.0 mmH2O North 7700 Half Mask Large Elastomeric] [Okafor Ben 100 325 0.31% Pass Annual test] [[1 Normal Breathing 0.30% 333] [2 Deep Breathing 0.35% 286] [3 Talking 0.28% 357]] []}'
pdf=$root/reporting/PDF

settings "Line1=Instrument Settings Co." "Line2=GIF logo" "Logo=/reporting/logo.gif"
started=$(date +%s%N)
run_case ifr_files fit.csv r1 -ifr
fit_report_ms=$((($(date +%s%N) - started) / 1000000))
expect_status 0
expect_stdout "Version: 2.1.13" "" "Embedded mode" "/reporting/config/report.cfg" \
  "Fit Report Started" "$record_line" "Finished Individual Fit Report"
expect_empty_stderr
expect_notices "Keltro_frontend no_target pdf_done"
expect_pdf "$pdf/r1.pdf" "Instrument Settings Co." "Test Fit Report" "Ana Rivera" "Ben Okafor" "Pass"
end_case

run_case cs_files cal.csv cal -cs
expect_status 0
expect_stdout "Version: 2.1.13" "" "Embedded mode" "/reporting/config/report.cfg" \
  "Finished Calibration Summary"
expect_notices "Keltro_frontend no_target pdf_done"
expect_pdf "$pdf/cal.pdf" "Instrument Settings Co." "Leak Orifice Calibration Data Report" "LO-27" "Page 2/2"
expect_pages "$pdf/cal.pdf" 2
end_case

settings "Line1=JPEG Logo Co." "Logo=/reporting/logo.jpg"
run_case fl_files_jpeg_logo log.csv log -fl
expect_status 0
expect_stdout_line 5 "Finished Fit Log"
expect_notices "Keltro_frontend no_target pdf_done"
expect_pdf "$pdf/log.pdf" "JPEG Logo Co." "Fit Test Log" "Subject 27" "Page 2/2"
expect_pages "$pdf/log.pdf" 2
end_case

# Inline blocks: the data, CR LF, one signature that serves both signers.
settings "Line1=Inline Runs Co." "Logo=/reporting/logo.gif"
run_case ifr_inline "fd:$(cat "$root/tmp/fit.csv")${crlf}sig:$(cat "$data/subject_signature.txt")" r2 -ifr
expect_status 0
expect_stdout_line 6 "$record_line"
expect_stdout_line 7 "Finished Individual Fit Report"
expect_notices "Keltro_frontend no_target pdf_done"
expect_pdf "$pdf/r2.pdf" "Inline Runs Co." "Ana Rivera"
end_case

run_case cs_inline "fd:$(cat "$data/calibration.csv")${crlf}sig:" cal2.pdf -cs
expect_status 0
expect_notices "Keltro_frontend no_target pdf_done"
expect_pdf "$pdf/cal2.pdf.pdf" "LO-27"      # the name always gains ".pdf"
end_case

run_case fl_inline "fd:$(cat "$data/fit_test_log.csv")${crlf}sig:" log2 -fl -PC
expect_status 0
expect_stdout_line 3 "Embedded mode"     # only "-pc" exactly selects PC mode
expect_notices "Keltro_frontend no_target pdf_done"
expect_pdf "$pdf/log2.pdf" "Inline Runs Co." "Subject 27"
end_case

run_case missing_data nope.csv r3 -ifr
expect_status 1
expect_stdout "Version: 2.1.13" "" "Embedded mode" "/reporting/config/report.cfg" \
  "Fit Report Started" "<nil>"
expect_log_line "/tmp/nope\.csv"
expect_notices "Keltro_frontend no_target pdf_fail"  # the front end learns the run ended
expect_missing "$pdf/r3.pdf"
end_case

run_case unknown_switch cal.csv r4 -CS
expect_status 255
expect_stdout "Version: 2.1.13" "" "Embedded mode" "/reporting/config/report.cfg"
expect_notices "Keltro_frontend no_target pdf_fail"
end_case

run_case usage cal.csv
expect_status 255
expect_stdout "Version: 2.1.13" "" \
  'usage: /generate_report csv/data pdf -filetype [-pc] ["configuration"]' "" \
  $'-switch\t\t\tReport Type' $'-ifr\t\t\tIndividual Fit Report' $'-cs\t\t\t\tCalibration Summary' \
  $'-fl\t\t\t\tFit Log Report' "Generate PDF Report"
expect_notices "Keltro_frontend no_target pdf_fail"
end_case

# A logo that cannot be read fails the save: one failure notice, the earlier PDF kept, no leftovers.
settings "Line1=Broken Logo Co." "Logo=/reporting/missing.png"
echo "earlier report" >"$pdf/log.pdf"
run_case save_fails log.csv log -fl
expect_status 255
expect_stdout "Version: 2.1.13" "" "Embedded mode" "/reporting/config/report.cfg"
expect_log_line "Cannot save PDF: "
expect_notices "Keltro_frontend no_target pdf_fail"
[ "$(cat "$pdf/log.pdf")" = "earlier report" ] || fail "the earlier PDF was changed"
expect_no_leftovers "$pdf"
end_case

settings "Line1=Notice Co." "Logo=/reporting/logo.gif"
echo 3 >"$root/linux-obj/exit_status"
run_case notice_exit_status cal.csv cal3 -cs
expect_status 0
expect_stdout "Version: 2.1.13" "" "Embedded mode" "/reporting/config/report.cfg" \
  "exit status 3" "Finished Calibration Summary"
expect_notices "Keltro_frontend no_target pdf_done"
end_case
rm -f "$root/linux-obj/exit_status"

mv "$root/linux-obj/bin/ostrel" "$root/linux-obj/ostrel.away"
run_case notice_missing cal.csv cal4 -cs
expect_status 0
# On the instrument the failed start is reported as such; qemu runs the spawn's vfork as a fork, so
# there the child's failed exec shows as its exit status 127.
sed -n 5p "$case_dir/stdout" |
  grep -Eqx 'start /linux-obj/bin/ostrel: No such file or directory|exit status 127' ||
  fail "line 5 is not the notice's failure"
expect_stdout_line 6 "Finished Calibration Summary"
end_case
mv "$root/linux-obj/ostrel.away" "$root/linux-obj/bin/ostrel"

# The output folder cannot be made: logged, and then the save fails.
rm -rf "$pdf" && echo "not a folder" >"$pdf"
run_case output_folder_blocked cal.csv cal5 -cs
expect_status 255
expect_log_line "/reporting/PDF"
expect_log_line "Cannot save PDF: "
expect_notices "Keltro_frontend no_target pdf_fail"
end_case
rm -f "$pdf"

# A signed report, with a PEM key and its chain as on the instrument; a key that others may read is
# refused before anything is drawn.
make_test_signer "$root/keys" "unused"
settings "Line1=Signed Co." "Sign=/keys/signer.key" "SignChain=/keys/chain.pem" \
  "SignReason=Fit test record"
run_case signed_pem log.csv signed -fl
expect_status 0
expect_notices "Keltro_frontend no_target pdf_done"
expect_pdf "$pdf/signed.pdf" "Signed Co."
expect_signed "$pdf/signed.pdf"
end_case
chmod 644 "$root/keys/signer.key"
echo "earlier report" >"$pdf/signed.pdf"
run_case signed_key_open log.csv signed -fl
expect_status 255
expect_log_line "Cannot sign the report with /keys/signer.key: others may read it"
expect_notices "Keltro_frontend no_target pdf_fail"
[ "$(cat "$pdf/signed.pdf")" = "earlier report" ] || fail "the earlier PDF was changed"
end_case
rm -rf "$root/keys"

# PC mode on the instrument's build: the same PDF objects as the native program's.
block=$(printf 'fd:%s\r\n%s\r\nsig:%s\r\nsig:%s' "$(head -n 1 "$data/fit_report.csv")" \
  "$(tail -n +2 "$data/fit_report.csv")" "$(cat "$data/subject_signature.txt")" "$(cat "$data/operator_signature.txt")")
run_case same_as_native "$block" /out/same -ifr -pc "Line1=Same Everywhere${crlf}Logo=/cfg/logo.gif"
expect_status 0
"$native" "$block" "$root/out/native" -ifr -pc "Line1=Same Everywhere${crlf}Logo=$root/cfg/logo.gif" \
  >"$case_dir/native_stdout" 2>&1 || fail "the native program failed"
expect_same_pdf "$root/out/same.pdf" "$root/out/native.pdf"
end_case

# A UTF-8 data file (with a byte-order mark) whose names need the embedded faces.
settings "Line1=Spółka Żółć" "Logo=/reporting/logo.gif"
run_case utf8_names utf8.csv r5 -ifr
expect_status 0
expect_notices "Keltro_frontend no_target pdf_done"
expect_pdf "$pdf/r5.pdf" "Spółka Żółć" "Сварщица Ирина Петрова" "Ζωή Ναυπηγεία" "Łukasz Żółć" "Roczny test — José"
end_case

# Text as typed: accents stored apart are composed, a zero-width space draws nothing, Hebrew is
# reordered (and read back in reading order), a "{nb}" in the data stays as typed.
settings "Line1=Spółka {nb}" "Logo=/reporting/logo.gif"
run_case text_as_typed rtl.csv r6 -ifr
expect_status 0
expect_notices "Keltro_frontend no_target pdf_done"
expect_pdf "$pdf/r6.pdf" "Spółka {nb}" "Zoë Müller" "Seal {nb} ok" "DeepBreathing" "Doe{nb}J" \
  "Cohen Ltd" "שלום" "כהן"
end_case

# The names report tagged (PDF/UA-1): the structure's text in reading order.
settings "Line1=Spółka Żółć" "Logo=/reporting/logo.gif" "Accessible=PDF/UA-1"
run_case tagged utf8.csv r7 -ifr
expect_status 0
expect_notices "Keltro_frontend no_target pdf_done"
expect_pdf "$pdf/r7.pdf" "Spółka Żółć" "Сварщица Ирина Петрова"
expect_tagged "$pdf/r7.pdf" "Spółka Żółć" "Test Fit Report" "Сварщица Ирина Петрова" "Respirator:" \
  "Normal Breathing" "Overall" "Łukasz Żółć" "Good Through:"
end_case

echo "a fit report under qemu took $fit_report_ms ms"
finish_cases
