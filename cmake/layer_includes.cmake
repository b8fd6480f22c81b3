# gr_layer_include_view(view_name path...): a folder build/layer_includes/<view_name> that holds
# symbolic links to the given paths under src/ (folders or single headers), at the same relative
# place. A target given this folder as its include directory can include those headers, spelled as
# everywhere else ("pdfwriter/layout/document.h"), and nothing else under src/.
function(gr_layer_include_view view_name)
  set(view_dir ${PROJECT_BINARY_DIR}/layer_includes/${view_name})
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${view_dir}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${view_dir}/${path})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${path} ${view_dir}/${path} SYMBOLIC)
    endif()
  endforeach()
  set(${view_name}_INCLUDE_DIR ${view_dir} PARENT_SCOPE)
endfunction()
