# Makes the .deb as the README says, from a folder of its own, and checks that
# the package lands in the build folder and nothing where cpack ran, that it
# holds the program with its manual page, copyright, changelog and README, and
# that lintian (where installed) finds no error in it, nor, for a hardened
# build, a note that the program is not hardened.
#   cmake -DBUILD_DIR=... -DPACKAGE_VERSION=... -DCPACK=... -DHARDENED=ON|OFF -P CheckPackage.cmake
function(fail)
  message(FATAL_ERROR ${ARGN})
endfunction()

set(elsewhere ${BUILD_DIR}/package-check)
file(REMOVE_RECURSE ${elsewhere})
file(MAKE_DIRECTORY ${elsewhere})
file(GLOB old ${BUILD_DIR}/krtrc_${PACKAGE_VERSION}_*.deb)
if(old)
  file(REMOVE ${old})
endif()

execute_process(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake WORKING_DIRECTORY ${elsewhere}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  fail("cpack failed:\n${output}")
endif()
file(GLOB left RELATIVE ${elsewhere} ${elsewhere}/*)
if(left)
  fail("cpack left ${left} in the folder it ran from")
endif()
file(GLOB package ${BUILD_DIR}/krtrc_${PACKAGE_VERSION}_*.deb)
list(LENGTH package count)
if(NOT count EQUAL 1)
  fail("no package krtrc_${PACKAGE_VERSION}_*.deb in ${BUILD_DIR}:\n${output}")
endif()

execute_process(COMMAND dpkg-deb --contents ${package} RESULT_VARIABLE result OUTPUT_VARIABLE contents)
foreach(file usr/bin/krtrc usr/share/man/man1/krtrc.1.gz usr/share/doc/krtrc/copyright
             usr/share/doc/krtrc/changelog.Debian.gz usr/share/doc/krtrc/README.md.gz
             usr/share/applications/krtrc.desktop)
  if(NOT contents MATCHES " \\./${file}\n")
    fail("the package lacks /${file}:\n${contents}")
  endif()
endforeach()

find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message("lintian is not installed: the package's contents are checked, not its form")
  file(REMOVE_RECURSE ${elsewhere})
  return()
endif()
# Errors fail; warnings and notes, the pedantic ones too, are shown. The
# hardening notes fail a hardened build's package; a sanitized or debug
# build, which is not hardened, has them left out.
set(hardening_tags hardening-no-bindnow hardening-no-fortify-functions hardening-no-relro)
set(leave_out)
if(NOT HARDENED)
  list(JOIN hardening_tags "," leave_out)
  set(leave_out --suppress-tags ${leave_out})
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error --pedantic --display-info ${leave_out} ${package}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("lintian ${package}:\n${output}")
if(NOT result EQUAL 0)
  fail("lintian found errors in the package")
endif()
foreach(tag ${hardening_tags})
  if(output MATCHES ": ${tag}")
    fail("lintian finds the hardened build's program not hardened: ${tag}")
  endif()
endforeach()
file(REMOVE_RECURSE ${elsewhere})
