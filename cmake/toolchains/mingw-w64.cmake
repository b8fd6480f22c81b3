# Cross-build for 64-bit Windows with Debian's mingw-w64 toolchain, producing one self-contained,
# statically linked generate_report.exe.
#
# The image and compression libraries are not packaged for mingw; platforms/windows/build_deps.sh
# builds them into a prefix, named here by GR_WIN_DEPS (a cache variable or the environment).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GR_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GR_MINGW_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${GR_MINGW_TRIPLE}-g++)
set(CMAKE_RC_COMPILER ${GR_MINGW_TRIPLE}-windres)

if(NOT GR_WIN_DEPS AND DEFINED ENV{GR_WIN_DEPS})
  set(GR_WIN_DEPS "$ENV{GR_WIN_DEPS}")
endif()
set(GR_WIN_DEPS "${GR_WIN_DEPS}" CACHE PATH "Prefix holding the mingw builds of zlib, libpng, libjpeg, giflib and libdeflate")
# try_compile projects re-read this file; hand them the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GR_WIN_DEPS)

# Look for libraries and headers only in the mingw sysroot and the dependency prefix, never among the
# host's own; programs (code generators, if any) come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${GR_MINGW_TRIPLE} ${GR_WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# The POSIX calls the portable code uses, on the C runtime: the re-entrant time functions
# (localtime_r, gmtime_r) are inline wrappers in mingw's time.h, offered only on request.
set(GR_MINGW_POSIX_FLAGS "-D_POSIX_THREAD_SAFE_FUNCTIONS=200112L")
set(CMAKE_C_FLAGS_INIT "${GR_MINGW_POSIX_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${GR_MINGW_POSIX_FLAGS}")
# One .exe with the C and C++ runtimes inside: the PC it lands on has no mingw DLLs. binmode.o makes
# files opened through the C runtime binary, as on POSIX: no CR LF translation, no end at Ctrl-Z.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ /usr/${GR_MINGW_TRIPLE}/lib/binmode.o")

# Unit tests built here run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
