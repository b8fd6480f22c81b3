# GR_STATIC_LINK: the program carries its image, compression and Unicode libraries (zlib, libpng,
# libjpeg, giflib, libdeflate, utf8proc, FriBidi), the C++ runtime and, where the C library allows
# it, the C library itself inside (a static position-independent executable), so that starting it
# loads nothing. A report costs about a millisecond, and the dynamic loader's work (mapping
# libraries, looking up and relocating symbols) was half the cost of starting. Without a static C
# library the program still loads libc and libm.
#
# Included from the top-level CMakeLists.txt, which then finds the libraries with
# gr_find_image_libraries(). Where a toolchain already links everything
# statically (the Windows and instrument builds) and in sanitizer or fuzzing builds, which need the
# shared runtime, it does nothing.
option(GR_STATIC_LINK "Link the image libraries and the C++ runtime into generate_report statically" ON)

set(GR_STATIC_LINK_ACTIVE OFF)
if(GR_STATIC_LINK AND NOT WIN32 AND NOT GR_SANITIZE AND NOT GR_FUZZ
   AND NOT CMAKE_EXE_LINKER_FLAGS_INIT MATCHES "(^| )-static( |$)"
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(GR_STATIC_LINK_ACTIVE ON)
endif()

# The libraries' paths are cached by the first configure; when the choice changes, look again.
set(_gr_library_cache_entries ZLIB_LIBRARY_RELEASE ZLIB_LIBRARY_DEBUG PNG_LIBRARY_RELEASE
    PNG_LIBRARY_DEBUG JPEG_LIBRARY_RELEASE JPEG_LIBRARY_DEBUG GIF_LIBRARY Libdeflate_LIBRARY
    Utf8proc_LIBRARY FriBidi_LIBRARY OPENSSL_CRYPTO_LIBRARY OPENSSL_SSL_LIBRARY)
if(NOT "${GR_STATIC_LINK_APPLIED}" STREQUAL "${GR_STATIC_LINK_ACTIVE}")
  foreach(entry IN LISTS _gr_library_cache_entries)
    unset(${entry} CACHE)
  endforeach()
  set(GR_STATIC_LINK_APPLIED "${GR_STATIC_LINK_ACTIVE}" CACHE INTERNAL "GR_STATIC_LINK as last applied")
endif()

# Finds the seven libraries, as static archives when linking statically (Debian's -dev packages ship
# both kinds); other libraries are looked for as usual.
macro(gr_find_image_libraries)
  set(_gr_saved_suffixes ${CMAKE_FIND_LIBRARY_SUFFIXES})
  if(GR_STATIC_LINK_ACTIVE)
    set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
  endif()
  find_package(ZLIB REQUIRED)
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
  find_package(GIF REQUIRED)
  find_package(Libdeflate REQUIRED)
  find_package(Utf8proc REQUIRED)
  find_package(FriBidi REQUIRED)
  set(CMAKE_FIND_LIBRARY_SUFFIXES ${_gr_saved_suffixes})
endmacro()

# Called on the program once it exists: the C++ runtime and libgcc go inside it too, and the C
# library as well where a static-pie link works.
function(gr_link_runtime_statically target)
  if(NOT GR_STATIC_LINK_ACTIVE)
    return()
  endif()
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  check_cxx_source_compiles("#include <cmath>\nint main(int argc, char**) { return std::lround(argc * 0.5); }"
                            GR_HAS_STATIC_PIE)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(GR_HAS_STATIC_PIE)
    target_link_options(${target} PRIVATE -static-pie)
    # Relative relocations packed (DT_RELR, binutils 2.38 and glibc 2.36 on): the start-up code
    # reads about 1 KB of them instead of 120 KB.
    set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie -Wl,-z,pack-relative-relocs)
    check_cxx_source_compiles("int main() { return 0; }" GR_HAS_PACKED_RELOCATIONS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(GR_HAS_PACKED_RELOCATIONS)
      target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
    endif()
  else()
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
