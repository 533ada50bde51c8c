# The check of the files compiled in groups (cmake/CheckFileLocalNames.cmake)
# on small trees of its own: each case writes a few files, runs the check and
# expects it to pass or to name the problem.
#   cmake -DSCRIPT=<CheckFileLocalNames.cmake> -DWORK=<folder> -P GroupedNamesProbe.cmake
set(failures "")

# case(<name> <expected text or PASS> <file> <text> [<file> <text> ...]):
# a file is "<target>:<name>.cpp" (a source of that target) or "<name>.h";
# "<s>" stands for ";", which would split the arguments.
function(check_case name expected)
  set(folder ${WORK}/${name})
  file(REMOVE_RECURSE ${folder})
  set(sources "")
  set(headers "")
  set(rest ${ARGN})
  while(rest)
    list(POP_FRONT rest file text)
    if(file MATCHES "^([a-z_]+):(.*)$")
      set(path ${folder}/${CMAKE_MATCH_2})
      string(APPEND sources "${CMAKE_MATCH_1}|4|${path}\n")
    else()
      set(path ${folder}/${file})
      string(APPEND headers "4|${path}\n")
    endif()
    string(REPLACE "<s>" ";" text "${text}")
    file(WRITE ${path} "${text}\n")
  endwhile()
  file(WRITE ${folder}/sources.txt "${sources}")
  file(WRITE ${folder}/headers.txt "${headers}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCES=${folder}/sources.txt -DHEADERS=${folder}/headers.txt
                          -DROOT=${folder} -P ${SCRIPT}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  if(expected STREQUAL "PASS")
    if(NOT result EQUAL 0)
      set(failures "${failures}\n${name}: refused: ${output}" PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0)
    set(failures "${failures}\n${name}: passed, expected \"${expected}\"" PARENT_SCOPE)
  elseif(NOT output MATCHES "${expected}")
    set(failures "${failures}\n${name}: expected \"${expected}\" in: ${output}" PARENT_SCOPE)
  endif()
endfunction()

set(helper "namespace {\n\nint Helper(int value) { return value<s> }\n\n}  // namespace")

check_case(helpers_of_two_files "Helper: file-local in a.cpp and b.cpp \\(lib\\)"
           lib:a.cpp "${helper}" lib:b.cpp "${helper}")
check_case(helpers_of_two_targets PASS
           lib:a.cpp "${helper}" suite:b.cpp "${helper}")
check_case(static_helper_and_helper "Helper: file-local in a.cpp and b.cpp"
           lib:a.cpp "static int Helper(int value) { return value<s> }" lib:b.cpp "${helper}")
check_case(global_helper_without_header "Helper: file-local in a.cpp and b.cpp"
           lib:a.cpp "int Helper(int value) { return value<s> }" lib:b.cpp "${helper}")
check_case(helpers_in_namespaces_of_their_own PASS
           lib:a.cpp "namespace a_file {\n${helper}\n}  // namespace a_file"
           lib:b.cpp "namespace b_file {\n${helper}\n}  // namespace b_file")
check_case(one_namespace_for_two_files "namespace shared: opened by a.cpp and b.cpp"
           lib:a.cpp "namespace shared {\n${helper}\n}  // namespace shared"
           lib:b.cpp "namespace shared {\nint Other()<s>\n}  // namespace shared")
# The case that once hid a struct: a function of one header, a struct of
# another, and a file's helper of the same name.
check_case(function_hides_struct "FieldText: declared by function.h and struct.h"
           function.h "std::string FieldText(const Field& field)<s>"
           struct.h "struct FieldText {\n  std::string text<s>\n}<s>")
check_case(helper_named_as_header "FieldText: file-local in a.cpp, declared by struct.h"
           struct.h "struct FieldText {\n  std::string text<s>\n}<s>"
           lib:a.cpp "namespace {\n\nstd::string FieldText(int field)<s>\n\n}  // namespace")
check_case(same_alias_word_for_word PASS
           lib:a.cpp "namespace {\n\nusing Bytes = std::vector<uint8_t><s>\n\n}  // namespace"
           lib:b.cpp "namespace {\n\nusing Bytes = std::vector<uint8_t><s>\n\n}  // namespace")
check_case(aliases_of_other_types "Bytes: file-local in a.cpp and b.cpp"
           lib:a.cpp "namespace {\n\nusing Bytes = std::vector<uint8_t><s>\n\n}  // namespace"
           lib:b.cpp "namespace {\n\nusing Bytes = std::string<s>\n\n}  // namespace")
# A one-letter alias is all capitals, as a macro's use would be: it is a
# name all the same (two files' F once met in a group of thirty-two).
check_case(capital_aliases_of_other_types "F: file-local in a.cpp and b.cpp"
           lib:a.cpp "namespace {\n\nusing F = InputFilter<s>\n\n}  // namespace"
           lib:b.cpp "namespace {\n\nusing F = SummaryFormat<s>\n\n}  // namespace")
check_case(macro_left_defined "KRT_ROW: defined in a.cpp and not undefined"
           lib:a.cpp "#define KRT_ROW(name) {#name}\nconst char* kRows[] = {KRT_ROW(a)}<s>")
check_case(macro_undefined PASS
           lib:a.cpp "#define KRT_ROW(name) {#name}\nconst char* kRows[] = {KRT_ROW(a)}<s>\n#undef KRT_ROW")
check_case(using_directive "using namespace std: at file scope in a.cpp"
           lib:a.cpp "using namespace std<s>")
check_case(literals_and_members PASS
           lib:a.cpp "using namespace std::chrono_literals<s>\nvoid Page::Helper() {}\nTEST(Page, Helper) {}"
           lib:b.cpp "${helper}")

if(failures)
  message(FATAL_ERROR "The check of grouped files answered otherwise:${failures}")
endif()
