#!/usr/bin/env bash
# Builds static mingw-w64 libraries of zlib, libpng, libjpeg-turbo, giflib, libdeflate, utf8proc,
# FriBidi and OpenSSL's libcrypto for the Windows build, from Debian's own source packages (Debian ships no mingw builds of them).
#
# usage: build_deps.sh [PREFIX]
#   PREFIX  where include/ and lib/ go (default: build-win/deps in the checkout).
# The sources are fetched with apt-get source into PREFIX/../deps-src. Nothing is fetched from
# outside Debian's archive. A finished prefix is kept: the script does nothing when its stamp matches.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$(realpath -m "${1:-$repo/build-win/deps}")
work=$(realpath -m "$prefix/../deps-src")
toolchain=$repo/cmake/toolchains/mingw-w64.cmake
triple=x86_64-w64-mingw32
jobs=${GR_JOBS:-2}
# The libraries, in build order (a library comes after those it needs): "Debian source package:name";
# build_NAME below compiles one from its unpacked source into $prefix. To add a library, add its entry
# here and its build_NAME function.
libraries=(zlib:zlib libpng1.6:libpng libjpeg-turbo:libjpeg giflib:giflib libdeflate:libdeflate
           utf8proc:utf8proc fribidi:fribidi openssl:openssl)
source_packages=("${libraries[@]%%:*}")

log() { echo "== build_deps: $*"; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The cross compiler, the build tools and dpkg-source (to unpack and patch the source packages).
install_tools() {
  local needed=(g++-mingw-w64-x86-64 dpkg-dev cmake make) missing=() p
  for p in "${needed[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "${missing[@]}"
  fi
}

# apt-get source needs deb-src entries; add them beside the binary ones, for the same archive.
enable_source_archive() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local binary=/etc/apt/sources.list.d/debian.sources
  [ -f "$binary" ] || { echo "no $binary to copy deb-src entries from" >&2; exit 1; }
  log "adding deb-src entries (/etc/apt/sources.list.d/debian-src.sources)"
  sed 's/^Types: deb$/Types: deb-src/' "$binary" | as_root tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  as_root apt-get update -qq
}

# Unpacks (and patches) one source package into $work; falls back to the release's own version when
# the newest one (from an update suite) cannot be fetched.
fetch_source() {
  local package=$1 codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  if ! (cd "$work" && apt-get source -qq "$package" >/dev/null 2>&1); then
    log "$package: newest source not available, taking the $codename release's"
    (cd "$work" && apt-get source -qq "$package/$codename" >/dev/null)
  fi
}

source_dir() { find "$work" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | sort | tail -n 1; }

fetch_sources() {
  mkdir -p "$work"
  local package
  for package in "${source_packages[@]}"; do
    [ -n "$(source_dir "$package")" ] || fetch_source "$package"
  done
}

# Debian's repacked zlib source has no Windows makefile; the library is a handful of C files.
build_zlib() {
  local src; src=$(source_dir zlib)
  log "zlib from $(basename "$src")"
  compile_archive zlib "$src" libz.a adler32 compress crc32 deflate gzclose gzlib gzread gzwrite \
    infback inffast inflate inftrees trees uncompr zutil
  install -D -m 644 -t "$prefix/include" "$src/zlib.h" "$src/zconf.h"
}

# Compiles the named C files (paths below the source folder, without .c) of a library's source
# folder into one static archive in the prefix, with the compiler options in $extra_cflags (if any).
compile_archive() {
  local name=$1 src=$2 archive=$3; shift 3
  local objects=$work/build-$name f
  rm -rf "$objects" && mkdir -p "$objects"
  for f in "$@"; do
    # shellcheck disable=SC2086  # extra_cflags is a list of options.
    $triple-gcc -O2 ${extra_cflags:-} -c "$src/$f.c" -I"$src" -o "$objects/${f//\//_}.o"
  done
  rm -f "$prefix/lib/$archive"
  $triple-ar rcs "$prefix/lib/$archive" "$objects"/*.o
}

# Configures, builds and installs a CMake project with the mingw toolchain into the prefix.
cmake_build() {
  local name=$1 src=$2; shift 2
  local build=$work/build-$name
  rm -rf "$build"
  cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGR_WIN_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$build.log" 2>&1 ||
    { cat "$build.log"; exit 1; }
  cmake --build "$build" -j"$jobs" >>"$build.log" 2>&1 || { tail -n 50 "$build.log"; exit 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -n 50 "$build.log"; exit 1; }
}

build_libpng() {
  local src; src=$(source_dir libpng1.6)
  log "libpng from $(basename "$src")"
  cmake_build libpng "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix" -DSKIP_INSTALL_PROGRAMS=ON
}

build_libjpeg() {
  local src; src=$(source_dir libjpeg-turbo)
  log "libjpeg-turbo from $(basename "$src")"
  # Without SIMD no assembler is needed; a report's logo decodes quickly enough either way.
  cmake_build libjpeg "$src" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=OFF -DCMAKE_INSTALL_LIBDIR="$prefix/lib" \
    -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include"
}

# giflib has a plain Makefile for Unix only; its library is a handful of C files too.
build_giflib() {
  local src; src=$(source_dir giflib)
  log "giflib from $(basename "$src")"
  compile_archive giflib "$src" libgif.a dgif_lib egif_lib gifalloc gif_err gif_font gif_hash \
    openbsd-reallocarray quantize
  install -D -m 644 -t "$prefix/include" "$src/gif_lib.h"
}

# libdeflate 1.14 has a plain Makefile for Unix only; its library is the C files of lib/ and the
# x86 CPU feature detection.
build_libdeflate() {
  local src; src=$(source_dir libdeflate)
  log "libdeflate from $(basename "$src")"
  local files=() f
  for f in "$src"/lib/*.c "$src"/lib/x86/*.c; do
    f=${f#"$src/"}
    files+=("${f%.c}")
  done
  compile_archive libdeflate "$src" libdeflate.a "${files[@]}"
  install -D -m 644 -t "$prefix/include" "$src/libdeflate.h"
}

# utf8proc is one C file (its Unicode tables are included into it). Static: no DLL import marks.
build_utf8proc() {
  local src; src=$(source_dir utf8proc)
  log "utf8proc from $(basename "$src")"
  extra_cflags="-DUTF8PROC_STATIC" compile_archive utf8proc "$src" libutf8proc.a utf8proc
  install -D -m 644 -t "$prefix/include" "$src/utf8proc.h"
}

# FriBidi builds with meson or autotools; its library is the C files of lib/ with their generated
# tables already in the source, and two small configuration headers written here.
build_fribidi() {
  local src; src=$(source_dir fribidi)
  log "FriBidi from $(basename "$src")"
  local config=$work/config-fribidi version
  version=$(basename "$src"); version=${version#fribidi-}
  mkdir -p "$config"
  sed -e "s/@PACKAGE@/fribidi/; s/@PACKAGE_NAME@/GNU FriBidi/; s/@PACKAGE_BUGREPORT@//" \
      -e "s/@FRIBIDI_VERSION@/$version/" \
      -e "s/@FRIBIDI_MAJOR_VERSION@/${version%%.*}/" \
      -e "s/@FRIBIDI_MINOR_VERSION@/$(echo "$version" | cut -d. -f2)/" \
      -e "s/@FRIBIDI_MICRO_VERSION@/$(echo "$version" | cut -d. -f3)/" \
      -e "s/@FRIBIDI_INTERFACE_VERSION@/4/; s/@SIZEOF_INT@/4/; s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//" \
      "$src/lib/fribidi-config.h.in" >"$config/fribidi-config.h"
  printf '#define %s 1\n' HAVE_STDLIB_H HAVE_STRING_H STDC_HEADERS HAVE_STRINGIZE >"$config/config.h"
  local files=() f
  for f in "$src"/lib/*.c; do
    f=${f#"$src/"}
    files+=("${f%.c}")
  done
  extra_cflags="-DHAVE_CONFIG_H -I$config -I$src/lib" compile_archive fribidi "$src" libfribidi.a \
    "${files[@]}"
  install -D -m 644 -t "$prefix/include/fribidi" "$src"/lib/fribidi*.h "$config/fribidi-config.h"
}

# OpenSSL: libcrypto alone, static, in C without assembler, and with only what a report's signature
# needs, to keep the build short: PKCS#12 (as `openssl pkcs12 -export` makes it: AES-256 and
# PBKDF2 by default; with -legacy, RC2-40 for the certificates and triple DES for the key, read
# through the legacy provider, which a build without modules has inside the library), PEM, CMS,
# SHA-1 and SHA-256, RSA and ECDSA on the prime curves. No configuration file is ever read (the
# program starts the library without one), and nothing is ever loaded from a file.
build_openssl() {
  local src; src=$(source_dir openssl)
  log "OpenSSL (libcrypto) from $(basename "$src")"
  local build=$work/build-openssl
  rm -rf "$build" && mkdir -p "$build"
  (cd "$build" &&
    perl "$src/Configure" mingw64 --cross-compile-prefix=$triple- --prefix="$prefix" \
      --libdir=lib no-shared no-tests no-asm no-engine no-dso no-module no-async \
      no-sock no-dgram no-srp no-psk no-srtp no-ct no-ocsp no-cmp no-ts no-comp no-ui-console \
      no-autoload-config no-rfc3779 no-multiblock \
      no-camellia no-aria no-sm2 no-sm3 no-sm4 no-idea no-seed no-rc4 no-rc5 no-bf no-cast \
      no-md4 no-mdc2 no-rmd160 no-whirlpool no-blake2 no-chacha no-poly1305 no-siphash no-ocb \
      no-siv no-cmac no-scrypt no-gost no-ec2m no-dsa no-dh >"$build.log" 2>&1 &&
    make -j"$jobs" build_generated >>"$build.log" 2>&1 &&
    make -j"$jobs" libcrypto.a >>"$build.log" 2>&1) || { tail -n 50 "$build.log"; exit 1; }
  install -D -m 644 "$build/libcrypto.a" "$prefix/lib/libcrypto.a"
  mkdir -p "$prefix/include/openssl"
  install -m 644 "$src"/include/openssl/*.h "$build"/include/openssl/*.h "$prefix/include/openssl/"
}

main() {
  install_tools
  enable_source_archive
  fetch_sources
  local stamp_text
  stamp_text=$(for p in "${source_packages[@]}"; do basename "$(source_dir "$p")"; done)
  if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$stamp_text" ]; then
    log "up to date in $prefix"
    return
  fi
  mkdir -p "$prefix/lib" "$prefix/include"
  local library
  for library in "${libraries[@]}"; do "build_${library#*:}"; done
  echo "$stamp_text" >"$prefix/.built"
  log "done: $prefix"
}

main "$@"
