# Helpers for the end-to-end runs of a cross-built generate_report (sourced, not run).
#
# A case runs the program once through the command in the array RUNNER (an emulator and the
# program), keeps its standard output, standard error and exit status in $case_dir, and then checks
# them with the expect_* functions. Each failed check is counted and printed; finish_cases prints the
# tally and returns non-zero when a check failed.

passed=0
failed=0
case_name=""
case_dir=""
case_failed=0

# run_case NAME ARGUMENTS...: runs the program with ARGUMENTS.
run_case() {
  case_name=$1; shift
  case_failed=0
  case_dir=$cases_root/$case_name
  mkdir -p "$case_dir"
  local status=0
  "${RUNNER[@]}" "$@" >"$case_dir/stdout" 2>"$case_dir/stderr" </dev/null || status=$?
  echo "$status" >"$case_dir/status"
}

fail() {
  echo "FAIL [$case_name] $*"
  case_failed=1
}

# end_case: counts the case as passed when none of its checks failed.
end_case() {
  if [ "$case_failed" -eq 0 ]; then
    passed=$((passed + 1))
    echo "ok   [$case_name]"
  else
    failed=$((failed + 1))
    echo "---- stdout:"; cat -A "$case_dir/stdout" | head -n 40
    echo "---- stderr:"; cat -A "$case_dir/stderr" | head -n 20
  fi
}

expect_status() {
  local got; got=$(cat "$case_dir/status")
  [ "$got" = "$1" ] || fail "exit status $got, expected $1"
}

# expect_stdout LINE...: standard output is exactly these lines, each ended by one LF.
expect_stdout() {
  local expected=""
  local line
  for line in "$@"; do expected+="$line"$'\n'; done
  if ! cmp -s <(printf '%s' "$expected") "$case_dir/stdout"; then
    fail "standard output differs from the expected lines:"
    diff <(printf '%s' "$expected" | cat -A) <(cat -A "$case_dir/stdout") | head -n 20 || true
  fi
}

# expect_stdout_line N TEXT: line N (from 1) of standard output is exactly TEXT.
expect_stdout_line() {
  local got; got=$(sed -n "$1p" "$case_dir/stdout")
  [ "$got" = "$2" ] || fail "stdout line $1 is '$got', expected '$2'"
}

# expect_stdout_matches REGEX: some line of standard output matches the extended REGEX.
expect_stdout_matches() {
  grep -Eq -- "$1" "$case_dir/stdout" || fail "no stdout line matches /$1/"
}

expect_stdout_lacks() {
  if grep -Fq -- "$1" "$case_dir/stdout"; then fail "stdout holds '$1'"; fi
}

# Log lines begin with the local date and time: "2024/06/03 14:07:09 ".
expect_log_line() {
  grep -Eq "^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} .*$1" "$case_dir/stderr" ||
    fail "no log line with '$1' on stderr"
}

expect_empty_stderr() {
  [ ! -s "$case_dir/stderr" ] || fail "stderr is not empty"
}

# Console lines end in a single LF: no CR anywhere (for runs whose inputs hold none).
expect_no_cr() {
  if grep -q $'\r' "$case_dir/stdout" "$case_dir/stderr"; then fail "a console line holds a CR"; fi
}

# expect_pdf FILE TEXT...: FILE is a complete, well-formed PDF whose text holds every TEXT.
expect_pdf() {
  local file=$1; shift
  if [ ! -f "$file" ]; then fail "no PDF at $file"; return; fi
  [ "$(head -c 5 "$file")" = "%PDF-" ] || fail "$file does not start with %PDF-"
  qpdf --check "$file" >"$case_dir/qpdf" 2>&1 || fail "qpdf --check fails on $file"
  local text; text=$(pdftotext -layout "$file" - 2>/dev/null)
  local t
  for t in "$@"; do
    grep -Fq -- "$t" <<<"$text" || fail "the PDF's text lacks '$t'"
  done
}

# expect_tagged FILE TEXT...: FILE is a tagged PDF whose structure tree, read by poppler, holds
# every TEXT in this order (blanks aside: a wrapped text's line breaks drop the blanks they fall on).
expect_tagged() {
  local file=$1; shift
  pdfinfo "$file" 2>/dev/null | grep -Eq '^Tagged: +yes' || fail "$file is not tagged"
  local rest; rest=$(pdfinfo -struct-text "$file" 2>/dev/null | tr -d ' \n"')
  local t
  for t in "$@"; do
    t=${t// /}
    if [[ $rest != *"$t"* ]]; then fail "the structure's text lacks '$t' where it should be"; continue; fi
    rest=${rest#*"$t"}
  done
}

# expect_pages FILE N: the PDF has N pages.
expect_pages() {
  local pages; pages=$(pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}')
  [ "$pages" = "$2" ] || fail "$1 has ${pages:-no} pages, expected $2"
}

expect_missing() {
  [ ! -e "$1" ] || fail "$1 exists"
}

expect_folder() {
  [ -d "$1" ] || fail "no folder $1"
}

# expect_no_leftovers FOLDER: no temporary file of an atomic save is left behind.
expect_no_leftovers() {
  if [ -d "$1" ] && find "$1" -name '*.tmp-*' | grep -q .; then fail "temporary files left in $1"; fi
}

# make_test_signer DIR PASSWORD: a throwaway CA and an ECDSA P-256 signer under it, made with the
# host's openssl in DIR: ca.pem, signer.key (PEM), chain.pem (the signer's certificate, then the
# CA's), signer.p12 (PKCS#12 with PASSWORD) and signer.legacy.p12 (the same with older settings:
# RC2 and triple DES). Keys are their owner's alone, as the program demands.
make_test_signer() {
  local dir=$1 password=$2
  mkdir -p "$dir"
  (
    cd "$dir" && umask 077 &&
    openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 30 \
      -subj "/CN=Throwaway CA" -addext "basicConstraints=critical,CA:true" \
      -addext "keyUsage=critical,keyCertSign,cRLSign" &&
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout signer.key \
      -out signer.csr -subj "/CN=Throwaway Signer" &&
    printf 'keyUsage=critical,digitalSignature\n' >signer.ext &&
    openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 30 \
      -extfile signer.ext -out signer.pem &&
    cat signer.pem ca.pem >chain.pem &&
    openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -out signer.p12 \
      -passout "pass:$password" &&
    openssl pkcs12 -export -legacy -inkey signer.key -in signer.pem -certfile ca.pem \
      -out signer.legacy.p12 -passout "pass:$password"
  ) >"$dir/openssl.log" 2>&1 || { cat "$dir/openssl.log"; echo "cannot make the test signer" >&2; exit 1; }
}

# expect_signed FILE: poppler's pdfsig finds FILE's signature valid, covering the whole file.
expect_signed() {
  local said; said=$(pdfsig "$1" 2>&1) || true
  grep -q "Signature Validation: Signature is Valid." <<<"$said" &&
    grep -q "Total document signed" <<<"$said" || fail "pdfsig does not find $1 validly signed: $said"
}

finish_cases() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

# expect_same_pdf A B: the two PDFs hold the same objects, streams uncompressed, dates and id aside.
expect_same_pdf() {
  local a=$case_dir/a.qdf b=$case_dir/b.qdf
  rm -f "$a" "$b"
  qpdf --qdf --object-streams=disable "$1" "$a" 2>/dev/null || true
  qpdf --qdf --object-streams=disable "$2" "$b" 2>/dev/null || true
  local volatile='^ *(/CreationDate|/ModDate|/ID) '
  if [ ! -s "$a" ] || [ ! -s "$b" ] || ! cmp -s <(grep -avE "$volatile" "$a") <(grep -avE "$volatile" "$b"); then
    fail "$1 and $2 differ"
    diff -a <(grep -avE "$volatile" "$a") <(grep -avE "$volatile" "$b") | head -n 10 || true
  fi
}
