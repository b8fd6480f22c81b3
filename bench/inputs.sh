# shellcheck shell=bash
# Generated inputs shared by the benchmark scripts (sourced, not run).

# A fit test log of ROWS data rows after the header row; NAMES ascii (the default), cp1252 (names in
# that code page's bytes, as the Windows front end writes them) or cyrillic (UTF-8).
make_fit_log() {  # rows file [names]
  local subject=Subject company=Company
  case ${3:-ascii} in
    cp1252) subject=$'Jos\xe9 M\xfcller' company=$'Soci\xe9t\xe9' ;;
    cyrillic) subject='Ирина Петрова' company='Компания' ;;
  esac
  LC_ALL=C awk -v n="$1" -v subject="$subject" -v company="$company" 'BEGIN {
    print "Date,Time,Name,Company,Respirator,Size,Protocol,Fit Factor,Result"
    for (i = 1; i <= n; i++)
      printf "2026-%02d-%02d,%02d:%02d,%s %d,%s %d,Model %d,M,Standard,%d,%s\n",
             i % 12 + 1, i % 28 + 1, i % 24, i % 60, subject, i, company, i % 97, i % 13,
             100 + i % 9000, (i % 7 ? "PASS" : "FAIL")
  }' >"$2"
}

# A calibration table of ROWS data rows after the header row.
make_calibration() {  # rows file
  awk -v n="$1" 'BEGIN {
    print "Date,Time,Serial,0.5,1.0,1.5,2.0,2.5,3.0,3.5,4.0,Pressure"
    for (i = 1; i <= n; i++)
      printf "2026-%02d-%02d,%02d:%02d,SN%06d,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.3f\n",
             i % 12 + 1, i % 28 + 1, i % 24, i % 60, i, 500 + i % 7, 1000 + i % 11,
             1500 + i % 13, 2000 + i % 17, 2500 + i % 19, 3000 + i % 23, 3500 + i % 29,
             4000 + i % 31, 0.5 + (i % 100) / 1000.0
  }' >"$2"
}

# A handwritten-looking signature of POINTS pen positions "x,y" in a 600 by 200 box, lifting the
# pen (an empty line) every 100 points.
make_signature() {  # points seed file
  awk -v n="$1" -v seed="$2" 'BEGIN {
    for (i = 0; i < n; i++) {
      if (i > 0 && i % 100 == 0) print ""
      t = i / n
      printf "%.1f,%.1f\n", 20 + 560 * t + 25 * sin(t * 40 + seed),
             100 + 60 * sin(t * 23 + seed) * cos(t * 7)
    }
  }' >"$3"
}
