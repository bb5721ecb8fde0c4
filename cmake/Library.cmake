# caseroll_library(NAME DIRS dir... [RECURSE] [LINKS target...]) builds a static library from
# every .cpp in the given folders, so adding a file to a folder needs no edit here. A folder with
# no sources yet gives an interface target, so dependants link the same way either way.
#
# Each library has an include root of its own that shows only its folders, under the same paths
# as in src/ ("items/Coins.h"): a target sees the headers of what it links and nothing else, so
# a header included against the layers fails to compile. LINKS are the libraries it may use.
function(caseroll_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DIRS;LINKS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    if(ARG_RECURSE)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    else()
      file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    endif()
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PRIVATE caseroll_warnings)
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  caseroll_include_root(${name} ${scope} ${ARG_DIRS})
  if(ARG_LINKS)
    target_link_libraries(${name} ${scope} ${ARG_LINKS})
  endif()
  caseroll_record_layer(${name} "${ARG_DIRS}" "${ARG_LINKS}")
  set(CASEROLL_LINK_SCOPE ${scope} PARENT_SCOPE)
endfunction()

# The include root: build/include/NAME/<folder as below src/>, a link to the folder itself.
# A folder inside one already shown comes with it.
function(caseroll_include_root name scope)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  set(shown)
  foreach(dir IN LISTS ARGN)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${dir})
    set(inside FALSE)
    foreach(s IN LISTS shown)
      string(FIND "${rel}/" "${s}/" at)
      if(at EQUAL 0)
        set(inside TRUE)
      endif()
    endforeach()
    if(inside)
      continue()
    endif()
    list(APPEND shown ${rel})
    get_filename_component(parent ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${dir} ${root}/${rel} SYMBOLIC)
  endforeach()
  target_include_directories(${name} ${scope} ${root})
endfunction()

# Every library's folders and the libraries of ours it links, one line each
# ("name|dir,dir|link,link"), for the check of #include lines against the layers.
function(caseroll_record_layer name dirs links)
  set(rel)
  foreach(dir IN LISTS dirs)
    file(RELATIVE_PATH r ${CMAKE_SOURCE_DIR}/src ${dir})
    list(APPEND rel ${r})
  endforeach()
  list(FILTER links INCLUDE REGEX "^caseroll_")
  # Commas inside a line: a semicolon would split it into list items of its own.
  list(JOIN rel "," rel)
  list(JOIN links "," links)
  set_property(GLOBAL APPEND PROPERTY CASEROLL_LAYERS "${name}|${rel}|${links}")
endfunction()

function(caseroll_write_layers file)
  get_property(lines GLOBAL PROPERTY CASEROLL_LAYERS)
  list(JOIN lines "\n" text)
  file(WRITE ${file} "${text}\n")
endfunction()
