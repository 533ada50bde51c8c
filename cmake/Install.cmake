# What `cmake --install` puts under the prefix: the program, its desktop entry
# and its icon in the hicolor sizes; and the .deb that `cpack` makes of them.
include(GNUInstallDirs)

# The icon in every size of the hicolor theme up to its 64-pixel original,
# made at build time from the program's own XPM.
set(KRT_ICON_SIZES 16 22 24 32 48 64)
set(KRT_ICON_FOLDER ${PROJECT_BINARY_DIR}/icons/hicolor)
add_executable(krt_make_icon_png graphics/tools/make_icon_png.cpp)
target_include_directories(krt_make_icon_png PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(krt_make_icon_png PRIVATE krt_wx)
set(icon_files)
foreach(size ${KRT_ICON_SIZES})
  list(APPEND icon_files ${KRT_ICON_FOLDER}/${size}x${size}/apps/krtrc.png)
endforeach()
# The toolkit's start-up keeps allocations a sanitized build would report.
add_custom_command(OUTPUT ${icon_files}
                   COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                           $<TARGET_FILE:krt_make_icon_png> ${KRT_ICON_FOLDER} ${KRT_ICON_SIZES}
                   DEPENDS krt_make_icon_png ${PROJECT_SOURCE_DIR}/graphics/64/tallwick.xpm
                   COMMENT "Making the program's icon in the hicolor sizes")
add_custom_target(krt_icons ALL DEPENDS ${icon_files})

install(TARGETS krtrc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The entry names the program by its installed path, so that a menu starts it
# also where the prefix's bin/ is not on the session's PATH (~/.local/bin
# before the next login). The prefix is known only when installing.
install(CODE "
  set(KRT_INSTALLED_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/krtrc\")
  configure_file(\"${PROJECT_SOURCE_DIR}/app/krtrc.desktop.in\" \"${PROJECT_BINARY_DIR}/install/krtrc.desktop\" @ONLY)
")
install(FILES ${PROJECT_BINARY_DIR}/install/krtrc.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${KRT_ICON_FOLDER} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME krtrc)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "KRT Remote Control: finds and controls the KRT services of a network test lab")
set(CPACK_PACKAGE_CONTACT "KRT Remote Control developers")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_STRIP_FILES ON)
find_program(KRT_DPKG_SHLIBDEPS dpkg-shlibdeps)
# The record cipher loads libcrypto when it is first used, so the program does
# not name it among its libraries: the package has to.
if(KRT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libssl3 | libssl3t64")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libwxgtk3.2-1, libssl3 | libssl3t64")
endif()
include(CPack)
