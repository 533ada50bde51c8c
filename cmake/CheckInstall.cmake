# Installs the build into a fresh prefix and checks that a desktop finds the
# program there: the program itself (which answers --version, and refuses
# an unknown argument, without a display), its desktop entry and its icons; beside them its manual page,
# copyright, changelog and README, and nothing else.
#   cmake -DBUILD_DIR=... -DVERSION=... -P CheckInstall.cmake
set(prefix ${BUILD_DIR}/install-check)
set(sizes 16 22 24 32 48 64)
file(REMOVE_RECURSE ${prefix})

function(fail)
  message(FATAL_ERROR ${ARGN})
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  fail("cmake --install failed:\n${output}")
endif()

set(expected bin/krtrc share/applications/krtrc.desktop share/man/man1/krtrc.1.gz
    share/doc/krtrc/copyright share/doc/krtrc/changelog.Debian.gz share/doc/krtrc/README.md.gz)
foreach(size ${sizes})
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/krtrc.png)
endforeach()
file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  fail("installed: ${installed}\nexpected: ${expected}")
endif()

execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY ${prefix}/bin/krtrc --version
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT output STREQUAL "krtrc ${VERSION}\n")
  fail("krtrc --version gave ${result}: ${output}${errors}")
endif()
# An argument the program does not know is named before the toolkit starts
# (which, without a display, would fail first), and the run fails.
execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY ${prefix}/bin/krtrc --bogus
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(FIND "${errors}" "krtrc: unknown argument \"--bogus\" (see krtrc --help)\n" named)
if(result EQUAL 0 OR NOT named EQUAL 0 OR NOT output STREQUAL "")
  fail("krtrc --bogus without a display gave ${result}: ${output}${errors}")
endif()
# What cannot be printed is no success.
foreach(option --version -V --help)
  execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY ${prefix}/bin/krtrc ${option}
                  RESULT_VARIABLE result OUTPUT_FILE /dev/full ERROR_VARIABLE errors)
  if(result EQUAL 0 OR NOT errors MATCHES "^krtrc: could not write to standard output: ")
    fail("krtrc ${option} > /dev/full gave ${result}: ${errors}")
  endif()
endforeach()

# The manual page: compressed roff, dated and naming this version, with
# every option the program's --help names and a SEE ALSO.
execute_process(COMMAND gzip -dc ${prefix}/share/man/man1/krtrc.1.gz
                RESULT_VARIABLE result OUTPUT_VARIABLE page ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT page MATCHES "^\\.TH KRTRC 1 ")
  fail("the manual page is no compressed roff page: ${errors}")
endif()
string(REPLACE "." "\\." version_pattern "${VERSION}")
if(NOT page MATCHES "^\\.TH KRTRC 1 \"[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\" \"krtrc ${version_pattern}\" ")
  string(REGEX MATCH "^[^\n]*" heading "${page}")
  fail("the manual page's heading lacks its date or krtrc ${VERSION}: ${heading}")
endif()
if(NOT page MATCHES "\n\\.SH SEE ALSO\n")
  fail("the manual page has no SEE ALSO")
endif()
execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY ${prefix}/bin/krtrc --help OUTPUT_VARIABLE help)
# An option's line: "  -h, --help  ..." or, for one without a short form,
# "      --  ..." ("--" alone ends the options).
string(REGEX MATCHALL "\n(  -[A-Za-z], --[a-z]+|      --[a-z]*)" lines "${help}")
string(REGEX MATCHALL "--?[A-Za-z]*" options "${lines}")
if(NOT options)
  fail("krtrc --help names no option:\n${help}")
endif()
# In roff an option's dashes are written \-; "\-h" must not be found in
# "\-\-help", nor "\-\-" there.
foreach(option ${options})
  string(REPLACE "-" "\\\\-" written "${option}")
  if(NOT page MATCHES "[^-]${written}[^A-Za-z]")
    fail("the manual page does not name ${option}")
  endif()
endforeach()

file(READ ${prefix}/share/applications/krtrc.desktop entry)
foreach(line "Type=Application" "Exec=${prefix}/bin/krtrc" "Icon=krtrc" "StartupWMClass=krtrc")
  string(FIND "${entry}" "\n${line}\n" at)
  if(at EQUAL -1)
    fail("the desktop entry lacks ${line}:\n${entry}")
  endif()
endforeach()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/krtrc.desktop
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    fail("desktop-file-validate: ${output}")
  endif()
endif()

# A PNG's signature, then its header chunk with width and height.
foreach(size ${sizes})
  file(READ ${prefix}/share/icons/hicolor/${size}x${size}/apps/krtrc.png head LIMIT 24 HEX)
  math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" side "${side}")
  string(LENGTH "${side}" digits)
  while(digits LESS 8)
    string(PREPEND side "0")
    string(LENGTH "${side}" digits)
  endwhile()
  if(NOT head STREQUAL "89504e470d0a1a0a0000000d49484452${side}${side}")
    fail("the ${size}-pixel icon is no ${size}x${size} PNG: ${head}")
  endif()
endforeach()
file(REMOVE_RECURSE ${prefix})
