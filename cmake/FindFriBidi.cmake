# Finds GNU FriBidi (the Unicode bidirectional algorithm), which ships a pkg-config file but no CMake
# package. Honours CMAKE_FIND_LIBRARY_SUFFIXES, so that a static link finds libfribidi.a. Code
# includes <fribidi.h>: the include folder is the one that holds it (…/include/fribidi).
#
# Defines FriBidi_FOUND, FriBidi_INCLUDE_DIR, FriBidi_LIBRARY and the imported target
# FriBidi::FriBidi.
# The host's pkg-config knows only the host's library: no hints when cross-compiling.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND AND NOT CMAKE_CROSSCOMPILING)
  pkg_check_modules(PC_FriBidi QUIET fribidi)
endif()

find_path(FriBidi_INCLUDE_DIR fribidi.h HINTS ${PC_FriBidi_INCLUDE_DIRS} PATH_SUFFIXES fribidi)
find_library(FriBidi_LIBRARY NAMES fribidi libfribidi HINTS ${PC_FriBidi_LIBRARY_DIRS})

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(FriBidi REQUIRED_VARS FriBidi_LIBRARY FriBidi_INCLUDE_DIR
                                  VERSION_VAR PC_FriBidi_VERSION)
mark_as_advanced(FriBidi_INCLUDE_DIR FriBidi_LIBRARY)

if(FriBidi_FOUND AND NOT TARGET FriBidi::FriBidi)
  add_library(FriBidi::FriBidi UNKNOWN IMPORTED)
  set_target_properties(FriBidi::FriBidi PROPERTIES
    IMPORTED_LOCATION "${FriBidi_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${FriBidi_INCLUDE_DIR}")
endif()
