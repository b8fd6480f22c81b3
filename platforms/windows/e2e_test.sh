#!/usr/bin/env bash
# End-to-end runs of the Windows generate_report.exe under Wine, in PC mode as on the maker's PC
# (and one embedded-mode run, to see the fixed folders land on the current drive).
#
# usage: e2e_test.sh EXE NATIVE_PROGRAM WORK_DIR
#   EXE             the cross-built generate_report.exe
#   NATIVE_PROGRAM  a native build of the same sources; its fit report must match the .exe's byte
#                   for byte (creation date aside)
#   WORK_DIR        keeps the Wine prefix between runs; each run gets a fresh scratch drive in it
#
# The scratch folder is Wine's drive D: and the working folder, so "\reporting\PDF" on the current
# drive is D:\reporting\PDF. Wine's Z: drive (the whole host file system) is removed from the prefix:
# nothing the program does can reach outside the scratch drive and the profile folder.
set -euo pipefail

exe=$(realpath "$1")
native=$(realpath "$2")
work=$(realpath -m "$3")
repo=$(cd "$(dirname "$0")/../.." && pwd)
data=$repo/platforms/testdata
. "$repo/platforms/common/e2e_lib.sh"

export WINEPREFIX=$work/wineprefix
export HOME=$work/winehome          # Wine links the profile's Documents folder to $HOME
export WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer prompts
mkdir -p "$HOME"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== creating the Wine prefix $WINEPREFIX"
  wine wineboot -i >/dev/null 2>&1
  wineserver -w
fi

scratch=$(mktemp -d "$work/scratch.XXXXXX")
cases_root=$scratch/cases
drive=$scratch/drive
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
mkdir -p "$drive"/{data/tmp/sub_sigs,data/tmp/op_sigs,cfg,out,tmp,reporting/config}
cp "$exe" "$drive/generate_report.exe"
cp "$data/fit_report.csv" "$drive/data/tmp/fit.csv"
cp "$data/subject_signature.txt" "$drive/data/tmp/sub_sigs/fit.csv"
cp "$data/operator_signature.txt" "$drive/data/tmp/op_sigs/fit.csv"
cp "$data/calibration.csv" "$drive/data/cal.csv"
cp "$data/fit_test_log.csv" "$drive/data/log.csv"
cp "$data/fit_report_utf8.csv" "$drive/data/utf8.csv"
cp "$data/fit_report_rtl.csv" "$drive/data/rtl.csv"
cp "$data"/logo.{png,jpg,gif} "$drive/cfg/"
printf 'Line1=Argument Settings Co.\r\nLine2=2 Dock Street\r\nLine3=Portsmouth\r\nLogo=D:\\cfg\\logo.png\r\n' \
  >"$drive/cfg/report.cfg"
profile_cfg=$HOME/Tarsel/Quorvane/Reports/config/report.cfg
mkdir -p "$(dirname "$profile_cfg")"
printf 'Line1=Profile Folder Co.\nLine2=Documents settings\nLogo=D:\\cfg\\logo.png\n' >"$profile_cfg"

# $drive is D:'s root; the exe runs from there, so the current drive is D:.
rm -f "$WINEPREFIX/dosdevices/z:" "$WINEPREFIX/dosdevices/d:"
ln -s "$drive" "$WINEPREFIX/dosdevices/d:"
cd "$drive"
RUNNER=(wine ./generate_report.exe)

crlf=$'\r\n'
# An inline block in PC mode: first row, CR LF, the other rows, CR LF, the two signatures.
inline_block() {
  local file=$1 sub=$2 op=$3
  printf 'fd:%s\r\n%s\r\nsig:%s\r\nsig:%s' "$(head -n 1 "$file")" "$(tail -n +2 "$file")" "$sub" "$op"
}
record_line='&{[Rivera Ana Welder Harbor Fabrication PFT-31002 2024-02-20 2024-07-01 1719835200] [OSHA CNP 15.0 mmH2O North 7700 Half Mask Large Elastomeric] [Okafor Ben 100 325 0.31% Pass Annual test] [[1 Normal Breathing 0.30% 333] [2 Deep Breathing 0.35% 286] [3 Talking 0.28% 357]] [Safety Glasses Ear Muffs]}'
profile_line_pattern='^C:\\users\\[^\\]+\\Documents\\Tarsel\\Quorvane\\Reports\\config\\report\.cfg$'

run_case ifr_files 'D:\data\tmp\fit.csv' 'D:\out\fit' -ifr -pc 'D:\cfg\report.cfg'
expect_status 0
expect_stdout "Version: 2.1.13" "" "PC mode" 'D:\cfg\report.cfg' 'D:\out\fit.pdf' \
  "Fit Report Started" "$record_line" "Finished Individual Fit Report"
expect_empty_stderr
expect_pdf out/fit.pdf "Argument Settings Co." "Test Fit Report" "Ana Rivera" "Ben Okafor" "Pass"
expect_pages out/fit.pdf 1
expect_missing reporting/PDF
end_case

# The signature folders are found however Windows would spell the data's folder: forward
# slashes, another letter case, a path relative to the current folder. A signature not found would
# be the data file itself, which draws nothing and is logged.
n=0
for spelling in 'D:/data/tmp/fit.csv' 'D:\data\TMP\fit.csv' 'data\tmp\fit.csv'; do
  n=$((n + 1))
  run_case "ifr_signature_folders_$n" "$spelling" "D:\out\spelled$n" -ifr -pc 'D:\cfg\report.cfg'
  expect_status 0
  expect_empty_stderr
  expect_same_pdf "out/spelled$n.pdf" out/fit.pdf
  end_case
done

run_case ifr_inline \
  "$(inline_block "$data/fit_report.csv" "$(cat "$data/subject_signature.txt")" "$(cat "$data/operator_signature.txt")")" \
  'D:\out\inline.pdf' -ifr -pc "Line1=Inline Settings Co.${crlf}Line2=GIF logo${crlf}Logo=D:\\cfg\\logo.gif"
expect_status 0
expect_stdout_line 3 "PC mode"
expect_stdout_line 7 'D:\out\inline.pdf'
expect_stdout_matches '^Finished Individual Fit Report$'
expect_pdf out/inline.pdf "Inline Settings Co." "Test Fit Report" "Ana Rivera"
expect_missing out/inline.pdf.pdf
end_case

run_case cs_profile_settings 'D:\data\cal.csv' 'D:\out\cal.PDF' -cs -pc
expect_status 0
expect_stdout_line 1 "Version: 2.1.13"
expect_stdout_line 3 "PC mode"
sed -n 4p "$case_dir/stdout" | grep -Eq "$profile_line_pattern" ||
  fail "line 4 is not the profile folder's report.cfg"
expect_stdout_line 5 'D:\out\cal.PDF.pdf'
expect_stdout_line 6 "Finished Calibration Summary"
expect_no_cr
expect_empty_stderr
expect_pdf out/cal.PDF.pdf "Profile Folder Co." "Leak Orifice Calibration Data Report" "LO-27" "Page 2/2"
expect_pages out/cal.PDF.pdf 2
expect_folder reporting/PDF
end_case

rm -rf reporting/PDF
run_case cs_inline \
  "$(inline_block "$data/calibration.csv" "" "")" 'D:\out\cal_inline' -cs -pc 'D:\cfg\report.cfg'
expect_status 0
expect_stdout_matches '^Finished Calibration Summary$'
expect_pdf out/cal_inline.pdf "Argument Settings Co." "LO-27"
expect_folder reporting/PDF
end_case

rm -rf reporting/PDF
run_case fl_files_jpeg_logo 'D:\data\log.csv' 'D:\out\log' -fl -pc "Line1=JPEG Logo Co.${crlf}Logo=D:\\cfg\\logo.jpg"
expect_status 0
expect_stdout_line 6 'D:\out\log.pdf'
expect_stdout_line 7 "Finished Fit Log"
expect_pdf out/log.pdf "JPEG Logo Co." "Fit Test Log" "Subject 27" "Page 2/2"
expect_pages out/log.pdf 2
expect_folder reporting/PDF
end_case

run_case fl_inline "$(inline_block "$data/fit_test_log.csv" "" "")" 'D:\out\log_inline' -fl -pc 'D:\cfg\report.cfg'
expect_status 0
expect_stdout_matches '^Finished Fit Log$'
expect_pdf out/log_inline.pdf "Argument Settings Co." "Subject 27"
end_case

# No settings file anywhere: the report is made without a logo, and the log says so.
mv "$profile_cfg" "$profile_cfg.away"
run_case profile_settings_missing 'D:\data\cal.csv' 'D:\out\nologo' -cs -pc
expect_status 0
expect_stdout_line 5 "Config File Empty or Missing"
expect_stdout_line 6 'D:\out\nologo.pdf'
expect_log_line "no logo is configured"
expect_no_cr
end_case
mv "$profile_cfg.away" "$profile_cfg"

# A failed save keeps the earlier PDF and leaves no temporary file: a logo that cannot be read.
echo "earlier report" >out/kept.pdf
run_case unreadable_logo_keeps_earlier 'D:\data\cal.csv' 'D:\out\kept' -cs -pc 'Logo=D:\cfg\nope.png'
expect_status 255
expect_stdout_lacks "Finished"
expect_log_line "Cannot save PDF: "
expect_no_cr
[ "$(cat out/kept.pdf)" = "earlier report" ] || fail "the earlier PDF was changed"
expect_no_leftovers out
end_case

run_case missing_data 'D:\data\nope.csv' 'D:\out\nope' -fl -pc 'D:\cfg\report.cfg'
expect_status 1
expect_stdout "Version: 2.1.13" "" "PC mode" 'D:\cfg\report.cfg' 'D:\out\nope.pdf'
expect_log_line 'nope\.csv'
expect_no_cr
expect_missing out/nope.pdf
end_case

run_case ifr_missing_data 'D:\data\tmp\nope.csv' 'D:\out\nope' -ifr -pc 'D:\cfg\report.cfg'
expect_status 1
expect_stdout "Version: 2.1.13" "" "PC mode" 'D:\cfg\report.cfg' 'D:\out\nope.pdf' \
  "Fit Report Started" "<nil>"
expect_log_line 'nope\.csv'
end_case

# Seven arguments: the usage text and nothing after it. A list holding -pc is a PC's, and the
# Windows program never runs the instrument's notice program.
run_case usage a b -cs -pc cfg extra
expect_status 255
expect_stdout_line 1 "Version: 2.1.13"
sed -n 3p "$case_dir/stdout" | grep -Eq '^usage: .*generate_report\.exe csv/data pdf -filetype \[-pc\] \["configuration"\]$' ||
  fail "line 3 is not the usage line"
expect_stdout_line 4 ""
expect_stdout_line 5 $'-switch\t\t\tReport Type'
expect_stdout_line 6 $'-ifr\t\t\tIndividual Fit Report'
expect_stdout_line 7 $'-cs\t\t\t\tCalibration Summary'
expect_stdout_line 8 $'-fl\t\t\t\tFit Log Report'
expect_stdout_line 9 "Generate PDF Report"
[ "$(wc -l <"$case_dir/stdout")" -eq 9 ] || fail "a line after the usage text"
expect_no_cr
end_case

# An unknown switch prints nothing after the output path; arguments are never wildcard-expanded.
run_case unknown_switch 'D:\data\cal.csv' 'D:\out\*' -xx -pc 'D:\cfg\report.cfg'
expect_status 255
expect_stdout "Version: 2.1.13" "" "PC mode" 'D:\cfg\report.cfg' 'D:\out\*.pdf'
end_case

# Embedded mode on a PC: the fixed folders are on the current drive, and no notice is sent.
cp "$data/calibration.csv" tmp/cal.csv
cp "$data/logo.png" reporting/Logo.png
printf 'Line1=Embedded On A PC\n' >reporting/config/report.cfg
run_case embedded_on_current_drive cal.csv emb -cs -PC
expect_status 0
expect_stdout "Version: 2.1.13" "" "Embedded mode" "/reporting/config/report.cfg" \
  "Finished Calibration Summary"
expect_pdf reporting/PDF/emb.pdf "Embedded On A PC" "LO-27"
end_case

# A program planted at \linux-obj\bin\ostrel on the current drive (a stub that logs its arguments)
# is never run by the Windows program: not after a saved report, not after a failed run, not after
# a wrong argument count holding -pc (an unquoted path with blanks).
mkdir -p linux-obj/bin
x86_64-w64-mingw32-gcc -O2 -static -o linux-obj/bin/ostrel.exe "$repo/platforms/common/ostrel_stub.c"
mv linux-obj/bin/ostrel.exe linux-obj/bin/ostrel    # the notice would name it without an extension
run_case notice_never_run cal.csv emb2 -cs
expect_status 0
expect_stdout "Version: 2.1.13" "" "Embedded mode" "/reporting/config/report.cfg" \
  "Finished Calibration Summary"
expect_empty_stderr
end_case
run_case notice_never_run_failed nope.csv emb3 -xx
expect_status 255
expect_stdout "Version: 2.1.13" "" "Embedded mode" "/reporting/config/report.cfg"
end_case
run_case notice_never_run_pc_count 'D:\data\cal.csv' 'D:\out\uq' -cs -pc 'D:\My' Reports '2024\x.cfg'
expect_status 255
end_case
[ ! -e linux-obj/notices.log ] || fail "the planted notice program was run: $(cat linux-obj/notices.log)"
rm -rf linux-obj

# The same fit report from the .exe and from the native program: the same PDF objects, compared
# uncompressed (the two zlib builds may pack streams differently), creation date and id aside.
mkdir -p native_out
block=$(inline_block "$data/fit_report.csv" "$(cat "$data/subject_signature.txt")" "$(cat "$data/operator_signature.txt")")
settings="Line1=Same Everywhere${crlf}Logo=cfg/logo.gif"
run_case same_as_native "$block" out/same -ifr -pc "$settings"
expect_status 0
"$native" "$block" native_out/same -ifr -pc "$settings" >"$case_dir/native_stdout" 2>&1 ||
  fail "the native program failed"
expect_same_pdf out/same.pdf native_out/same.pdf
end_case

# A UTF-8 data file (with a byte-order mark) whose names need the embedded faces: the same subset
# font program on both systems.
run_case utf8_names 'D:\data\utf8.csv' out/utf8 -ifr -pc "$settings"
expect_status 0
expect_pdf out/utf8.pdf "Сварщица Ирина Петрова" "Ζωή Ναυπηγεία" "Łukasz Żółć" "Roczny test — José"
"$native" "$drive/data/utf8.csv" native_out/utf8 -ifr -pc "$settings" >"$case_dir/native_stdout" 2>&1 ||
  fail "the native program failed"
expect_same_pdf out/utf8.pdf native_out/utf8.pdf
end_case

# Text as typed: accents stored apart are composed, a zero-width space draws nothing, Hebrew is
# reordered (and read back in reading order), a "{nb}" in the data and the settings stays as typed;
# the same PDF as the native program's.
rtl_settings="Line1=Spółka {nb}${crlf}Logo=cfg/logo.gif"
run_case text_as_typed 'D:\data\rtl.csv' out/rtl -ifr -pc "$rtl_settings"
expect_status 0
expect_pdf out/rtl.pdf "Spółka {nb}" "Zoë Müller" "Seal {nb} ok" "DeepBreathing" "Doe{nb}J" \
  "Cohen Ltd" "שלום" "כהן"
"$native" "$drive/data/rtl.csv" native_out/rtl -ifr -pc "$rtl_settings" >"$case_dir/native_stdout" 2>&1 ||
  fail "the native program failed"
expect_same_pdf out/rtl.pdf native_out/rtl.pdf
end_case

# Names in any alphabet, as Windows users give them to people's folders and files: the data, its
# signatures (derived from its \tmp\ folder), the settings, the logo the settings name (in a UTF-8
# and in a Windows-1252 settings file) and the output. Each PDF must be the one the native program
# makes from the same inputs given inline, so every file was found and read; the output folder
# must hold exactly the expected name.
pl_tmp='Łukasz Żółć/Raporty/tmp'
gr_tmp='Ελληνικά/tmp'
mkdir -p "$pl_tmp"/{sub_sigs,op_sigs} "$gr_tmp"/{sub_sigs,op_sigs} données 'cfg/Łódź/Ελληνικά λογότυπα' \
  'cfg/Sévérine'
for folder in "$pl_tmp/próba 1.csv" "$gr_tmp/δοκιμή.csv"; do
  cp "$data/subject_signature.txt" "$(dirname "$folder")/sub_sigs/$(basename "$folder")"
  cp "$data/operator_signature.txt" "$(dirname "$folder")/op_sigs/$(basename "$folder")"
done
cp "$data/fit_report_utf8.csv" "$pl_tmp/próba 1.csv"
# The Greek case's data in Windows-1252: Rivéra Anä.
sed 's/^Rivera,Ana,/Riv\xe9ra,An\xe4,/' "$data/fit_report.csv" >"$gr_tmp/δοκιμή.csv"
cp "$data/fit_test_log.csv" 'données/journal été.csv'
cp "$data/logo.png" 'cfg/Łódź/Ελληνικά λογότυπα/żółw.png'
cp "$data/logo.jpg" 'cfg/Sévérine/logo été.jpg'
utf8_lines="Line1=Łódź Raporty Sp. z o.o.${crlf}Line2=Ζωή Ναυπηγεία${crlf}"
printf '%sLogo=D:\\cfg\\Łódź\\Ελληνικά λογότυπα\\żółw.png\r\n' "$utf8_lines" >'cfg/Łódź/report.cfg'
printf 'Line1=Soci\xe9t\xe9 G\xe9n\xe9rale\r\nLogo=D:\\cfg\\S\xe9v\xe9rine\\logo \xe9t\xe9.jpg\r\n' \
  >'cfg/Sévérine/réglages.cfg'
utf8_inline="${utf8_lines}Logo=cfg/Łódź/Ελληνικά λογότυπα/żółw.png"
cp1252_inline="Line1=Société Générale${crlf}Logo=cfg/Sévérine/logo été.jpg"

# unicode_case NAME DATA OUTPUT SWITCH SETTINGS FILE_ON_DISK NATIVE_DATA NATIVE_SETTINGS TEXT...:
# the .exe saves exactly FILE_ON_DISK (under unicode/NAME) with every TEXT in it; with NATIVE_DATA,
# the native program makes the same PDF from NATIVE_DATA and NATIVE_SETTINGS.
unicode_case() {
  local name=$1 data_arg=$2 output=$3 switch=$4 settings_arg=$5 on_disk=$6 native_data=$7
  local native_settings=$8
  shift 8
  mkdir -p "unicode/$name" "native_out/$name"
  run_case "unicode_$name" "$data_arg" "D:\\unicode\\$name\\$output" "$switch" -pc "$settings_arg"
  expect_status 0
  expect_stdout_line 4 "$settings_arg"
  expect_stdout_line 5 "D:\\unicode\\$name\\$on_disk"
  expect_empty_stderr
  [ "$(ls "unicode/$name")" = "$on_disk" ] || fail "unicode/$name holds '$(ls "unicode/$name")', not '$on_disk'"
  expect_pdf "unicode/$name/$on_disk" "$@"
  if [ -n "$native_data" ]; then
    "$native" "$native_data" "native_out/$name/r" "$switch" -pc "$native_settings" \
      >"$case_dir/native_stdout" 2>&1 || fail "the native program failed"
    expect_same_pdf "unicode/$name/$on_disk" "native_out/$name/r.pdf"
  fi
  end_case
}
unicode_case polish 'D:\Łukasz Żółć\Raporty\tmp\próba 1.csv' 'Raport Łukasz' -ifr 'D:\cfg\Łódź\report.cfg' \
  'Raport Łukasz.pdf' \
  "$(inline_block "$pl_tmp/próba 1.csv" "$(cat "$data/subject_signature.txt")" "$(cat "$data/operator_signature.txt")")" \
  "$utf8_inline" "Łódź Raporty Sp. z o.o." "Ζωή Ναυπηγεία" "Łukasz Żółć"
unicode_case greek 'D:\Ελληνικά\tmp\δοκιμή.csv' 'Ελληνικά' -ifr 'D:\cfg\Sévérine\réglages.cfg' \
  'Ελληνικά.pdf' \
  "$(inline_block "$gr_tmp/δοκιμή.csv" "$(cat "$data/subject_signature.txt")" "$(cat "$data/operator_signature.txt")")" \
  "$cp1252_inline" "Société Générale" "Anä Rivéra"
# The fit test log's date line shows the minute it was drawn: its text is checked, not compared.
unicode_case accented 'D:\données\journal été.csv' 'Journal été ü.pdf' -fl 'D:\cfg\Łódź\report.cfg' \
  'Journal été ü.pdf' "" "" "Łódź Raporty Sp. z o.o." "Fit Test Log" "Subject 27"

# Redirected, the record line keeps its source's bytes: Windows-1252 here.
run_case record_line_bytes 'D:\Ελληνικά\tmp\δοκιμή.csv' 'D:\unicode\bytes' -ifr -pc 'D:\cfg\Sévérine\réglages.cfg'
expect_status 0
expect_stdout_matches $'^&\\{\\[Riv\xe9ra An\xe4 '
end_case

# A console (a terminal, through script) shows every letter of the record line and the paths,
# whatever the console's code page: from a UTF-8 source and from a Windows-1252 one.
console_case() {
  local name=$1; shift
  case_name=$name case_failed=0 case_dir=$cases_root/$name
  mkdir -p "$case_dir"
  printf 'stty cols 1000\nexec wine ./generate_report.exe' >"$case_dir/command.sh"
  printf ' %q' "$@" >>"$case_dir/command.sh"
  LANG=C.UTF-8 script -qec "bash $case_dir/command.sh" "$case_dir/transcript" </dev/null \
    >/dev/null 2>&1 || true
}
expect_transcript() {
  local text
  for text in "$@"; do
    grep -Fq -- "$text" "$case_dir/transcript" || fail "the console shows no '$text'"
  done
}
console_case console_utf8_source 'D:\Łukasz Żółć\Raporty\tmp\próba 1.csv' 'D:\unicode\console' -ifr -pc \
  'D:\cfg\Łódź\report.cfg'
expect_transcript 'D:\cfg\Łódź\report.cfg' 'Петрова Ирина Сварщица Ζωή Ναυπηγεία' 'Żółć Łukasz' \
  'Roczny test — José' 'Finished Individual Fit Report'
end_case
console_case console_cp1252_source 'D:\Ελληνικά\tmp\δοκιμή.csv' 'D:\unicode\console' -ifr -pc \
  'D:\cfg\Sévérine\réglages.cfg'
expect_transcript 'D:\unicode\console.pdf' '&{[Rivéra Anä Welder' 'Finished Individual Fit Report'
end_case

# Output names that open a device are refused before anything is written: the PDF never reaches
# the console (CON, here with one attached), the null device or a port.
mkdir -p devices
console_case device_con_on_a_console 'D:\data\cal.csv' 'CON' -cs -pc 'D:\cfg\report.cfg'
expect_transcript 'Cannot save PDF: open CON.pdf: names the device CON, not a file'
if grep -aq -e '%PDF' -e 'endobj' "$case_dir/transcript"; then fail "the PDF reached the console"; fi
end_case
for device in NUL 'nul' 'COM1.pdf' 'lpt3.report' 'Aux'; do
  run_case "device_$device" 'D:\data\cal.csv' "D:\\devices\\$device" -cs -pc 'D:\cfg\report.cfg'
  expect_status 255
  expect_stdout_lacks "Finished"
  expect_stdout_lacks "%PDF"
  upper=$(tr '[:lower:]' '[:upper:]' <<<"${device%%.*}")
  expect_log_line "Cannot save PDF: open D:\\\\devices\\\\$device(\\.pdf)?: names the device $upper, not a file"
  [ -z "$(ls devices)" ] || fail "devices/ holds $(ls devices)"
  end_case
done

# Paths past 260 characters: the data, its signatures, the settings, the logo the settings name,
# the output and the temporary file beside it, in a folder 300 characters deep.
long_folder=long/$(printf 'Długa nazwa folderu %02d/' $(seq 1 14))
long_win='D:\'$(tr '/' '\\' <<<"$long_folder")
mkdir -p "$long_folder"/{tmp/sub_sigs,tmp/op_sigs,out}
cp "$data/fit_report.csv" "$long_folder/tmp/fit.csv"
cp "$data/subject_signature.txt" "$long_folder/tmp/sub_sigs/fit.csv"
cp "$data/operator_signature.txt" "$long_folder/tmp/op_sigs/fit.csv"
cp "$data/logo.gif" "$long_folder/logo.gif"
printf 'Line1=Long Path Co.\r\nLogo=%slogo.gif\r\n' "$long_win" >"$long_folder/report.cfg"
[ "${#long_win}" -gt 300 ] || fail "the long folder is only ${#long_win} characters"
run_case long_paths "${long_win}tmp\\fit.csv" "${long_win}out\\Raport żółwia" -ifr -pc "${long_win}report.cfg"
expect_status 0
expect_empty_stderr
[ "$(ls "$long_folder/out")" = "Raport żółwia.pdf" ] || fail "the long folder holds '$(ls "$long_folder/out")'"
expect_pdf "$long_folder/out/Raport żółwia.pdf" "Long Path Co." "Ana Rivera"
"$native" "$(inline_block "$data/fit_report.csv" "$(cat "$data/subject_signature.txt")" "$(cat "$data/operator_signature.txt")")" \
  native_out/long -ifr -pc "Line1=Long Path Co.${crlf}Logo=cfg/logo.gif" >"$case_dir/native_stdout" 2>&1 ||
  fail "the native program failed"
expect_same_pdf "$long_folder/out/Raport żółwia.pdf" native_out/long.pdf
end_case

# A Documents folder that Windows keeps elsewhere (redirected, or synced): without settings under
# the profile's own Documents, the run reads them there and names the file it read.
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
documents_before=$(wine reg query "$shell_folders" /v Personal 2>/dev/null | tr -d '\r' |
  awk '/Personal/ {sub(/.*REG_EXPAND_SZ[ \t]+/, ""); print}')
mkdir -p 'Moje Dokumenty Łódź/Tarsel/Quorvane/Reports/config'
printf 'Line1=Redirected Documents Co.\r\nLogo=D:\\cfg\\logo.png\r\n' \
  >'Moje Dokumenty Łódź/Tarsel/Quorvane/Reports/config/report.cfg'
wine reg add "$shell_folders" /v Personal /t REG_EXPAND_SZ /d 'D:\Moje Dokumenty Łódź' /f >/dev/null 2>&1
mv "$profile_cfg" "$profile_cfg.away"
run_case redirected_documents 'D:\data\cal.csv' 'D:\unicode\documents' -cs -pc
expect_status 0
expect_stdout_line 4 'D:\Moje Dokumenty Łódź\Tarsel\Quorvane\Reports\config\report.cfg'
expect_pdf unicode/documents.pdf "Redirected Documents Co." "LO-27"
end_case
mv "$profile_cfg.away" "$profile_cfg"
run_case profile_documents_first 'D:\data\cal.csv' 'D:\unicode\profile_first' -cs -pc
expect_status 0
sed -n 4p "$case_dir/stdout" | grep -Eq "$profile_line_pattern" ||
  fail "line 4 is not the profile folder's report.cfg"
expect_pdf unicode/profile_first.pdf "Profile Folder Co."
end_case
if [ -n "$documents_before" ]; then
  wine reg add "$shell_folders" /v Personal /t REG_EXPAND_SZ /d "$documents_before" /f >/dev/null 2>&1
else
  wine reg delete "$shell_folders" /v Personal /f >/dev/null 2>&1
fi

# A tagged (PDF/UA-1) fit report: the structure's text in reading order.
run_case tagged "$block" out/tagged -ifr -pc "Line1=Tagged Co.${crlf}Logo=cfg/logo.gif${crlf}Accessible=PDF/UA-1"
expect_status 0
expect_pdf out/tagged.pdf "Tagged Co." "Ana Rivera" "Pass"
expect_tagged out/tagged.pdf "Tagged Co." "Test Fit Report" "Welder Ana Rivera" "Respirator:" \
  "North 7700 Half Mask" "Step" "Normal Breathing" "Overall" "Pass" "Ben Okafor" "Good Through:"
end_case

# A signed fit log with a PKCS#12 file, its password from the environment (never the command line),
# and a wrong password refused with no file written.
make_test_signer "$drive/keys" "wine pass"
export GR_SIGN_PASSWORD="wine pass"
run_case signed_p12 'D:\data\log.csv' 'D:\out\signed' -fl -pc \
  "Line1=Signed Co.${crlf}Sign=D:\\keys\\signer.p12${crlf}SignReason=Fit test record"
expect_status 0
expect_pdf out/signed.pdf "Signed Co."
expect_signed out/signed.pdf
end_case
# Exported with older settings: the certificates encrypted with RC2, read by the legacy provider.
run_case signed_p12_legacy 'D:\data\cal.csv' 'D:\out\signed_legacy' -cs -pc \
  "Sign=D:\\keys\\signer.legacy.p12"
expect_status 0
expect_signed out/signed_legacy.pdf
end_case
export GR_SIGN_PASSWORD="not it"
run_case signed_wrong_password 'D:\data\log.csv' 'D:\out\unsigned' -fl -pc \
  "Sign=D:\\keys\\signer.p12"
expect_status 255
expect_log_line 'Cannot sign the report with D:\\keys\\signer\.p12: the password is wrong'
expect_missing out/unsigned.pdf
end_case
unset GR_SIGN_PASSWORD

finish_cases
