# Finds utf8proc (Unicode normalisation and character properties), which ships a pkg-config file
# but no CMake package. Honours CMAKE_FIND_LIBRARY_SUFFIXES, so that a static link finds
# libutf8proc.a.
#
# Defines Utf8proc_FOUND, Utf8proc_INCLUDE_DIR, Utf8proc_LIBRARY and the imported target
# Utf8proc::Utf8proc.
# The host's pkg-config knows only the host's library: no hints when cross-compiling.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND AND NOT CMAKE_CROSSCOMPILING)
  pkg_check_modules(PC_Utf8proc QUIET libutf8proc)
endif()

find_path(Utf8proc_INCLUDE_DIR utf8proc.h HINTS ${PC_Utf8proc_INCLUDE_DIRS})
find_library(Utf8proc_LIBRARY NAMES utf8proc libutf8proc HINTS ${PC_Utf8proc_LIBRARY_DIRS})

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Utf8proc REQUIRED_VARS Utf8proc_LIBRARY Utf8proc_INCLUDE_DIR
                                  VERSION_VAR PC_Utf8proc_VERSION)
mark_as_advanced(Utf8proc_INCLUDE_DIR Utf8proc_LIBRARY)

if(Utf8proc_FOUND AND NOT TARGET Utf8proc::Utf8proc)
  add_library(Utf8proc::Utf8proc UNKNOWN IMPORTED)
  set_target_properties(Utf8proc::Utf8proc PROPERTIES
    IMPORTED_LOCATION "${Utf8proc_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${Utf8proc_INCLUDE_DIR}")
  # The header marks its functions for import from a DLL unless told the library is static.
  if(WIN32 AND Utf8proc_LIBRARY MATCHES "\\.a$")
    set_property(TARGET Utf8proc::Utf8proc APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS UTF8PROC_STATIC)
  endif()
endif()
