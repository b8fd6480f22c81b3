# Cross-build for the instrument (64-bit ARM Linux) with Debian's aarch64 cross compiler, producing a
# statically linked generate_report that needs nothing from the instrument's root file system.
#
# The libraries come from Debian's arm64 -dev packages installed through multiarch
# (zlib1g-dev:arm64 and the like), which put them in /usr/lib/aarch64-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(GR_ARM_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${GR_ARM_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${GR_ARM_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${GR_ARM_TRIPLE})

# Multiarch keeps the arm64 libraries under /usr beside the host's, told apart by their
# lib/aarch64-linux-gnu folder; the cross sysroot holds the C library.
set(CMAKE_FIND_ROOT_PATH /usr/${GR_ARM_TRIPLE} /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the arm64 packages' .pc files, not the host's (as Debian's cross pkg-config
# wrappers do): a library found through it (OpenSSL's libcrypto) is then the target's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${GR_ARM_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
# Static archives only, so that nothing links against a shared library the instrument may lack.
set(CMAKE_PROJECT_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/static_libraries.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Unit tests built here run under qemu's user-mode emulation.
find_program(GR_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(GR_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GR_QEMU_AARCH64})
endif()
