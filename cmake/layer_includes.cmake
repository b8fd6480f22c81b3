# gr_layer_include_view(view_name path...): a folder build/layer_includes/<view_name> that holds
# symbolic links to the given paths under src/ (folders or single headers), at the same relative
# place. A target given this folder as its include directory can include those headers, spelled as
# everywhere else ("pdfwriter/layout/document.h"), and nothing else under src/.
function(gr_layer_include_view view_name)
  set(view_dir ${PROJECT_BINARY_DIR}/layer_includes/${view_name})
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${view_dir}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    set(link ${view_dir}/${path})
    set(target ${PROJECT_SOURCE_DIR}/src/${path})
    # A build folder reused for another checkout must not keep seeing the old one's headers.
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} current)
      if(NOT current STREQUAL target)
        file(REMOVE ${link})
      endif()
    endif()
    if(NOT EXISTS ${link})
      file(CREATE_LINK ${target} ${link} SYMBOLIC)
    endif()
  endforeach()
  set(${view_name}_INCLUDE_DIR ${view_dir} PARENT_SCOPE)
endfunction()
