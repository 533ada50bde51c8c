# scripts/test compiles the files of each library and test suite in groups
# (-DCMAKE_UNITY_BUILD=ON): the headers, wx's and GoogleTest's above all, are
# then read, and the inline and template functions they hold compiled with
# the sanitizers, once per group instead of once per file, which halves the
# sanitizer build. Groups of thirty-two files take a fifth less CPU time for
# a whole build than groups of sixteen (573 CPU-s against 719), and those a
# fifth less than CMake's default of eight; a compiler takes at most about
# 1.2 GB. A change to one file recompiles its group: under a minute for the
# largest, a group of the windows' tests.
#
# A group is one translation unit: each file in it sees what the files before
# it declared, their file-local helpers and the headers they included. A
# helper could then hide or overload a name of a later file, which would
# compile other code than the same file compiled alone (a function FieldText
# of one header once hid the struct of that name that another header
# declared). Before a target's files are compiled in groups, the build
# checks that no file can see a name that is not its own
# (cmake/CheckFileLocalNames.cmake): a file-local name is declared by no
# other file of its target and by no header, no two headers declare one
# global name, and no source file leaves a macro defined or a namespace open
# behind it. A name that could reach another file fails the build, before
# any file is compiled, naming both places.
#
# What cannot be checked so stands alone: a file whose headers define macros
# we do not name (Xlib's None, Status, Bool, ...).
set(KRT_COMPILED_ALONE tests/support/ScreenImage.cpp tests/support/WindowManager.cpp)

set(CMAKE_UNITY_BUILD_BATCH_SIZE 32 CACHE STRING "Files compiled in one group where CMAKE_UNITY_BUILD is on")

# How far a file reaches among the headers, by its folder (the layers):
# 1 the model's, 2 the link's too, 3 the windows' too, 4 the tests' too.
function(krt_header_reach relative out)
  set(reach 3)
  if(relative MATCHES "^model/")
    set(reach 1)
  elseif(relative MATCHES "^link/")
    set(reach 2)
  elseif(relative MATCHES "^(tests|bench)/")
    set(reach 4)
  endif()
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

# Marks the target's files that stand alone, and gives the others to the
# check; call it in the folder that makes the target (a file's property
# belongs to a folder).
function(krt_group_sources target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  foreach(source ${sources})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    if(relative IN_LIST KRT_COMPILED_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    elseif(relative MATCHES "\\.cpp$")
      krt_header_reach(${relative} kind)
      set_property(GLOBAL APPEND PROPERTY KRT_GROUPED_SOURCES "${target}|${kind}|${path}")
      set_property(GLOBAL APPEND PROPERTY KRT_GROUPED_PATHS ${path})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KRT_GROUPED_TARGETS ${target})
endfunction()

# Once every target is made: the check, which every grouped target waits for.
function(krt_check_grouped_names)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  get_property(sources GLOBAL PROPERTY KRT_GROUPED_SOURCES)
  get_property(paths GLOBAL PROPERTY KRT_GROUPED_PATHS)
  get_property(targets GLOBAL PROPERTY KRT_GROUPED_TARGETS)
  set(folders model link include common app panel editor views prefs graphics tests bench)
  list(TRANSFORM folders APPEND /*.h)
  list(TRANSFORM folders PREPEND ${PROJECT_SOURCE_DIR}/)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${folders})
  set(header_lines)
  foreach(header ${headers})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
    krt_header_reach(${relative} kind)
    list(APPEND header_lines "${kind}|${header}")
  endforeach()
  set(lists ${CMAKE_BINARY_DIR}/grouped-names)
  # Written only when they change, so that a configure alone reruns nothing.
  list(JOIN sources "\n" content)
  file(GENERATE OUTPUT ${lists}/sources.txt CONTENT "${content}\n")
  list(JOIN header_lines "\n" content)
  file(GENERATE OUTPUT ${lists}/headers.txt CONTENT "${content}\n")
  set(script ${PROJECT_SOURCE_DIR}/cmake/CheckFileLocalNames.cmake)
  add_custom_command(
    OUTPUT ${lists}/checked
    COMMAND ${CMAKE_COMMAND} -DSOURCES=${lists}/sources.txt -DHEADERS=${lists}/headers.txt -DROOT=${PROJECT_SOURCE_DIR}
            -DSTAMP=${lists}/checked
            -P ${script}
    DEPENDS ${script} ${lists}/sources.txt ${lists}/headers.txt ${paths} ${headers}
    COMMENT "Checking that files compiled in groups see no name of another file"
    VERBATIM)
  add_custom_target(krt_grouped_names DEPENDS ${lists}/checked)
  foreach(target ${targets})
    add_dependencies(${target} krt_grouped_names)
  endforeach()
endfunction()
cmake_language(DEFER CALL krt_check_grouped_names)
