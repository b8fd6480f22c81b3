# Refuses every include under SOURCE_ROOT that could reach a header past its layer's include folders.
#
# A layer sees only the headers its include folders hold (layer_includes.cmake), but the compiler
# looks beside the including file before it looks in them: "../cli/system.h" or a folder below the
# file would be found there, whatever the layer may use. So every include must be spelled from
# src/ ("cli/system.h"), which is found in the include folders or not at all:
#   - no "." or ".." segment, no absolute path, no drive letter;
#   - nothing found beside the including file;
#   - a header named in the directive, not by a macro.
#
# usage: cmake -DSOURCE_ROOT=<folder> [-DSTAMP=<file>] -P check_layer_includes.cmake
#   STAMP is written when every include keeps to the rule, so that a build reruns the check only
#   when a file changes.
cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "check_layer_includes: SOURCE_ROOT is not set")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false "${SOURCE_ROOT}/*.h" "${SOURCE_ROOT}/*.cc")
list(SORT files)

set(refusals "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  get_filename_component(folder "${file}" DIRECTORY)
  file(RELATIVE_PATH shown "${SOURCE_ROOT}" "${file}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" argument "${line}")
    if(argument MATCHES "^\"([^\"]*)\"")
      set(spelling "${CMAKE_MATCH_1}")
      set(quoted TRUE)
    elseif(argument MATCHES "^<([^>]*)>")
      set(spelling "${CMAKE_MATCH_1}")
      set(quoted FALSE)
    else()
      string(APPEND refusals "  ${shown}: #include ${argument}: name the header itself, not a macro\n")
      continue()
    endif()
    string(REPLACE "\\" "/" segments "/${spelling}/")
    if(segments MATCHES "/\\.\\.?/" OR spelling MATCHES "^[/\\\\]" OR spelling MATCHES "^[A-Za-z]:")
      string(APPEND refusals "  ${shown}: #include ${argument}: a relative or absolute path; "
                             "spell it from src/, as \"layer/file.h\"\n")
    elseif(quoted AND EXISTS "${folder}/${spelling}")
      string(APPEND refusals "  ${shown}: #include ${argument} is found beside the file; "
                             "spell it from src/, as \"layer/file.h\"\n")
    endif()
  endforeach()
endforeach()

if(refusals)
  message(FATAL_ERROR "Includes that could pass by their layer's include folders:\n${refusals}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
