# HarfBuzz (shaping and hb-subset): Debian's shared libraries where the build links dynamically,
# otherwise compiled from Debian's source package into the program.
#
# Debian ships HarfBuzz as shared libraries only (libharfbuzz-dev, with libharfbuzz-subset), which
# pull in GLib, FreeType and Graphite. The sanitizer, thread-sanitizer and fuzz builds link shared
# libraries anyway and use them, so that they do not compile HarfBuzz again. The program proper
# links statically (cmake/static_link.cmake, and the Windows and instrument toolchains): there the
# library's own one-file build (src/harfbuzz-subset.cc: the shaper, the OpenType tables and the
# subsetter), which needs nothing but the C++ runtime, is compiled from the same source:
# `apt-get source harfbuzz`, unpacked by scripts/install_deps.sh into /usr/local/src/generate_report.
#
# GR_HARFBUZZ chooses: AUTO (the default: Debian's shared libraries for a native build that links
# dynamically or is instrumented, the source otherwise), SYSTEM or SOURCE. GR_HARFBUZZ_SOURCE names
# the unpacked folder (the one holding src/harfbuzz-subset.cc); by default the newest harfbuzz-*
# there. Without either the program is built without faces from the machine, and draws as before
# with the bundled faces only. Defines GR_HAVE_HARFBUZZ and the target gr_harfbuzz (includes:
# <hb.h>, <hb-subset.h>).
set(GR_HARFBUZZ AUTO CACHE STRING "HarfBuzz from the system's shared libraries (SYSTEM), its source (SOURCE) or as the build links (AUTO)")
set_property(CACHE GR_HARFBUZZ PROPERTY STRINGS AUTO SYSTEM SOURCE)
set(GR_HARFBUZZ_SOURCE "" CACHE PATH "Unpacked HarfBuzz source package (holds src/harfbuzz-subset.cc)")
if(NOT GR_HARFBUZZ_SOURCE AND DEFINED ENV{GR_HARFBUZZ_SOURCE})
  set(GR_HARFBUZZ_SOURCE "$ENV{GR_HARFBUZZ_SOURCE}")
endif()
set(_gr_harfbuzz_source "${GR_HARFBUZZ_SOURCE}")
if(NOT _gr_harfbuzz_source)
  file(GLOB _gr_harfbuzz_candidates LIST_DIRECTORIES true /usr/local/src/generate_report/harfbuzz-*)
  list(SORT _gr_harfbuzz_candidates COMPARE NATURAL)
  list(REVERSE _gr_harfbuzz_candidates)
  foreach(candidate IN LISTS _gr_harfbuzz_candidates)
    if(EXISTS ${candidate}/src/harfbuzz-subset.cc)
      set(_gr_harfbuzz_source ${candidate})
      break()
    endif()
  endforeach()
endif()

set(GR_HAVE_HARFBUZZ OFF)
set(_gr_harfbuzz_system OFF)
if(GR_HARFBUZZ STREQUAL "SYSTEM" OR (GR_HARFBUZZ STREQUAL "AUTO" AND NOT CMAKE_CROSSCOMPILING
   AND (NOT GR_STATIC_LINK_ACTIVE OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")))
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(GR_SYSTEM_HARFBUZZ QUIET IMPORTED_TARGET harfbuzz-subset harfbuzz)
  endif()
  if(GR_SYSTEM_HARFBUZZ_FOUND)
    set(_gr_harfbuzz_system ON)
  elseif(GR_HARFBUZZ STREQUAL "SYSTEM")
    message(FATAL_ERROR "GR_HARFBUZZ=SYSTEM: harfbuzz-subset not found by pkg-config (libharfbuzz-dev)")
  endif()
endif()

if(_gr_harfbuzz_system)
  set(GR_HAVE_HARFBUZZ ON)
  message(STATUS "HarfBuzz: the system's shared libraries (${GR_SYSTEM_HARFBUZZ_harfbuzz-subset_VERSION})")
  add_library(gr_harfbuzz INTERFACE)
  target_link_libraries(gr_harfbuzz INTERFACE PkgConfig::GR_SYSTEM_HARFBUZZ)
elseif(_gr_harfbuzz_source AND EXISTS ${_gr_harfbuzz_source}/src/harfbuzz-subset.cc)
  set(GR_HAVE_HARFBUZZ ON)
  message(STATUS "HarfBuzz from ${_gr_harfbuzz_source}")
  add_library(gr_harfbuzz STATIC ${_gr_harfbuzz_source}/src/harfbuzz-subset.cc)
  # The library's own code: its warnings are not ours. One thread uses it (the drawing thread), and
  # the Windows toolchain has no std::mutex: no locking.
  # No debugging information: it would double the time this one large file takes to compile.
  target_compile_options(gr_harfbuzz PRIVATE -w -fno-exceptions -fno-rtti -g0)
  target_compile_definitions(gr_harfbuzz PUBLIC HB_NO_MT)
  # Font files are mapped, not read into memory: with mmap on POSIX (Windows maps them through its
  # own calls without being told).
  if(NOT WIN32)
    target_compile_definitions(gr_harfbuzz PRIVATE HAVE_MMAP HAVE_SYS_MMAN_H HAVE_UNISTD_H)
  endif()
  set_target_properties(gr_harfbuzz PROPERTIES CXX_STANDARD 17 POSITION_INDEPENDENT_CODE ON)
  # The sanitizer builds check our code; HarfBuzz is fuzzed with sanitizers by its own project.
  if(GR_SANITIZE AND NOT GR_FUZZ)
    target_compile_options(gr_harfbuzz PRIVATE -fno-sanitize=all)
  endif()
  target_include_directories(gr_harfbuzz SYSTEM PUBLIC ${_gr_harfbuzz_source}/src)
else()
  message(STATUS "HarfBuzz source not found (GR_HARFBUZZ_SOURCE): built without faces from the machine")
endif()

# fontconfig, where the machine has it (Linux): which installed face covers a character. Found as a
# static archive when linking statically, with the libraries it needs.
set(GR_HAVE_FONTCONFIG OFF)
if(GR_HAVE_HARFBUZZ AND NOT WIN32)
  find_path(Fontconfig_INCLUDE_DIR fontconfig/fontconfig.h)
  set(_gr_saved_suffixes ${CMAKE_FIND_LIBRARY_SUFFIXES})
  if(GR_STATIC_LINK_ACTIVE)
    set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
  endif()
  find_library(Fontconfig_LIBRARY NAMES fontconfig)
  set(_gr_fontconfig_static_libraries)
  if(Fontconfig_LIBRARY MATCHES "\\.a$")
    foreach(name freetype png16 brotlidec brotlicommon bz2 expat z)
      find_library(Fontconfig_${name}_LIBRARY NAMES ${name})
      if(Fontconfig_${name}_LIBRARY)
        list(APPEND _gr_fontconfig_static_libraries ${Fontconfig_${name}_LIBRARY})
      endif()
    endforeach()
  endif()
  set(CMAKE_FIND_LIBRARY_SUFFIXES ${_gr_saved_suffixes})
  if(Fontconfig_INCLUDE_DIR AND Fontconfig_LIBRARY)
    set(GR_HAVE_FONTCONFIG ON)
    add_library(gr_fontconfig INTERFACE)
    target_include_directories(gr_fontconfig SYSTEM INTERFACE ${Fontconfig_INCLUDE_DIR})
    target_link_libraries(gr_fontconfig INTERFACE ${Fontconfig_LIBRARY}
      ${_gr_fontconfig_static_libraries} m)
    message(STATUS "fontconfig: ${Fontconfig_LIBRARY}")
  endif()
endif()
