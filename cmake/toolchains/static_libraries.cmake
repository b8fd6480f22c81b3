# Included right after project() by a toolchain that links everything statically: the platform
# files loaded by project() reset the library suffixes to prefer shared libraries, so the preference
# for static archives is set again here, before any find_package.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
