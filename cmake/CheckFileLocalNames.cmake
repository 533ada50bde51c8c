# Fails when a file compiled in a group could change what another file of its
# group means (cmake/UnityBuild.cmake): a group is one translation unit, so
# every name a file declares at file scope, and every macro it leaves
# defined, is seen by the files after it.
#   cmake -DSOURCES=<list> -DHEADERS=<list> [-DROOT=<source folder>] [-DSTAMP=<file>] -P CheckFileLocalNames.cmake
# SOURCES lists "<target>|<reach>|<file>" lines, one per file compiled in a
# group, HEADERS "<reach>|<file>" lines, one per header of the project; the
# reach is the layer of the file's folder (1 model, 2 link, 3 the windows,
# 4 the tests), and a file sees the headers of its layer and those below it.
# What it refuses:
# - a name declared in a file's unnamed namespace (or static, or global
#   without a header) that another file of the same target declares too, or
#   that a header declares in the global namespace: a later file of the group
#   would see both, and a function could hide a struct or join another's
#   overloads in silence;
# - a namespace that two files of a target open (a file's namespace of its
#   own holds what it declares only while no other file adds to it);
# - a global name declared by two headers (a file that includes one of them
#   would see the other's in a group, as FieldText once did);
# - a macro that a source file defines and does not undefine;
# - a using-directive at file scope of a source file (it would open its
#   namespace to every later file), but for the standard literals.
# It reads what stands at the start of a line, as .clang-format lays code
# out: declarations at file scope start there, everything inside a class or
# function is indented.

set(identifier "[A-Za-z_][A-Za-z0-9_]*")

# The column-0 lines of a file, as a list; ";", brackets and backslashes,
# which a list would take for its own, are put aside.
function(column_zero_lines path out)
  file(READ ${path} text)
  string(REPLACE "\\" "@BACKSLASH@" text "${text}")
  string(REPLACE ";" "@SEMI@" text "${text}")
  string(REPLACE "[" "@OPEN@" text "${text}")
  string(REPLACE "]" "@CLOSE@" text "${text}")
  string(REGEX MATCHALL "(^|\n)[A-Za-z_}#][^\n]*" lines "${text}")
  list(TRANSFORM lines REPLACE "^\n" "")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The name a column-0 line declares, or "" (a macro's use, a forward
# declaration of a class, an operator, a closing brace).
function(declared_name line out)
  set(name "")
  string(REGEX REPLACE "^template <.*> " "" line "${line}")
  if(line MATCHES "^template <.*>$")
    # the declaration follows on the next line
  elseif(line MATCHES "^(struct|class|union|enum class|enum) (${identifier})(@SEMI@$|::)")
    # a class declared elsewhere, or its member class: the same entity
  elseif(line MATCHES "^(struct|class|union|enum class|enum) (${identifier})")
    set(name ${CMAKE_MATCH_2})
  elseif(line MATCHES "^using (${identifier}) =")
    set(name ${CMAKE_MATCH_1})
  elseif(line MATCHES "^typedef .*[ *&](${identifier})@SEMI@$")
    set(name ${CMAKE_MATCH_1})
  elseif(line MATCHES "^(friend |namespace |using |extern \"C\"|}|#)")
  elseif(line MATCHES "^([^(={@]*[ *&>])?(~?${identifier}) ?(\\(|@OPEN@|=|{|@SEMI@)")
    set(name ${CMAKE_MATCH_2})
    # Macros (TEST, wxBEGIN_EVENT_TABLE, ...) are used, not declared, here;
    # a type or alias of capitals (using F = ...) is a name all the same.
    if(name MATCHES "^[A-Z0-9_]+$" OR name MATCHES "^(wx[A-Z]|(operator|static_assert|typename|return|else)$)")
      set(name "")
    endif()
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# Walks a file's column-0 lines: the names it declares at file scope of the
# global namespace, split into file-local ones (unnamed namespace, static)
# and global ones; its macros left defined; its using-directives.
function(scan_file path)
  column_zero_lines(${path} lines)
  set(scopes "")
  set(local_names "")
  set(global_names "")
  set(macros "")
  set(directives "")
  set(namespaces "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^namespace {")
      list(APPEND scopes anon)
      continue()
    elseif(line MATCHES "^namespace (${identifier})[^ ]* {")
      if(NOT scopes)
        list(APPEND namespaces ${CMAKE_MATCH_1})
      endif()
      list(APPEND scopes ns)
      continue()
    elseif(line MATCHES "^}  // namespace")
      if(scopes)
        list(POP_BACK scopes)
      endif()
      continue()
    elseif(line MATCHES "^#define (${identifier})")
      list(APPEND macros ${CMAKE_MATCH_1})
      continue()
    elseif(line MATCHES "^#undef (${identifier})")
      list(REMOVE_ITEM macros ${CMAKE_MATCH_1})
      continue()
    elseif(line MATCHES "^using namespace ([A-Za-z_:]*)")
      set(nominated ${CMAKE_MATCH_1})
      if(NOT nominated MATCHES "_literals$" AND NOT scopes MATCHES "ns")
        list(APPEND directives "using namespace ${nominated}")
      endif()
      continue()
    endif()
    if(scopes MATCHES "ns")
      continue()
    endif()
    set(static FALSE)
    if(line MATCHES "^static ")
      set(static TRUE)
      string(REGEX REPLACE "^static " "" line "${line}")
    endif()
    declared_name("${line}" name)
    if(name STREQUAL "")
      continue()
    endif()
    if(scopes MATCHES "anon" OR static)
      list(APPEND local_names ${name})
      if(line MATCHES "^using ${name} = ")
        set(alias_${name} "${line}" PARENT_SCOPE)
      endif()
    else()
      list(APPEND global_names ${name})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES local_names)
  list(REMOVE_DUPLICATES global_names)
  set(local_names "${local_names}" PARENT_SCOPE)
  set(global_names "${global_names}" PARENT_SCOPE)
  set(macros "${macros}" PARENT_SCOPE)
  set(directives "${directives}" PARENT_SCOPE)
  list(REMOVE_DUPLICATES namespaces)
  set(namespaces "${namespaces}" PARENT_SCOPE)
endfunction()

set(problems "")

# The global names of the headers, each with the header that declares it and
# how far down the layers it stands.
file(STRINGS ${HEADERS} headers)
foreach(entry IN LISTS headers)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 reach)
  list(GET entry 1 header)
  scan_file(${header})
  foreach(name IN LISTS global_names)
    if(DEFINED header_of_${name})
      list(APPEND problems "${name}: declared by ${header_of_${name}} and ${header}")
    else()
      set(header_of_${name} ${header})
      set(header_reach_of_${name} ${reach})
    endif()
  endforeach()
endforeach()

file(STRINGS ${SOURCES} entries)
foreach(entry IN LISTS entries)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 target)
  list(GET entry 1 reach)
  list(GET entry 2 source)
  scan_file(${source})
  # A global name that no header declares is the file's own as well.
  foreach(name IN LISTS global_names)
    if(NOT DEFINED header_of_${name} AND NOT name STREQUAL "main")
      list(APPEND local_names ${name})
    endif()
  endforeach()
  foreach(name IN LISTS local_names)
    if(DEFINED header_of_${name} AND NOT header_reach_of_${name} GREATER reach)
      list(APPEND problems "${name}: file-local in ${source}, declared by ${header_of_${name}}")
    elseif(DEFINED ${target}_local_${name})
      # The same alias of the same type, word for word, is one entity.
      if(NOT DEFINED alias_${name} OR NOT "${alias_${name}}" STREQUAL "${${target}_alias_${name}}")
        list(APPEND problems "${name}: file-local in ${${target}_local_${name}} and ${source} (${target})")
      endif()
    else()
      set(${target}_local_${name} ${source})
      set(${target}_alias_${name} "${alias_${name}}")
    endif()
    unset(alias_${name})
  endforeach()
  # A file's own namespace is its own only while no other file opens it.
  foreach(namespace IN LISTS namespaces)
    if(DEFINED ${target}_namespace_${namespace})
      list(APPEND problems "namespace ${namespace}: opened by ${${target}_namespace_${namespace}} and ${source} (${target})")
    else()
      set(${target}_namespace_${namespace} ${source})
    endif()
  endforeach()
  foreach(macro IN LISTS macros)
    list(APPEND problems "${macro}: defined in ${source} and not undefined at its end")
  endforeach()
  foreach(directive IN LISTS directives)
    list(APPEND problems "${directive}: at file scope in ${source}")
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  if(DEFINED ROOT)
    string(REPLACE "${ROOT}/" "" text "${text}")
  endif()
  message(FATAL_ERROR
          "Files compiled in groups would see each other's names (cmake/UnityBuild.cmake):\n  ${text}\n"
          "Give file-local helpers names of their own and headers' names one declaration each.\n"
          "A namespace closed without its \"}  // namespace\" comment is taken to go on to the file's end.")
endif()
if(DEFINED STAMP)
  file(TOUCH ${STAMP})
endif()
