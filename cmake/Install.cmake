# What `cmake --install` puts under the prefix: the program, its desktop entry,
# its icon in the hicolor sizes, its manual page, its copyright and changelog;
# and the .deb that `cpack` makes of them.
include(GNUInstallDirs)

# The package's maintainer: a name and an e-mail address. Whoever builds a
# package for others gives their own.
set(KRT_PACKAGE_MAINTAINER "Seed e646d61a maintainers <maintainers@users.noreply.c-seed-e646d61a.example>"
    CACHE STRING "The .deb's maintainer: a name and an e-mail address")
# The first build of a package of this version; the version with it.
set(KRT_PACKAGE_RELEASE 1)
set(KRT_PACKAGE_VERSION ${PROJECT_VERSION}-${KRT_PACKAGE_RELEASE})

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

# The manual page and the changelog, compressed as Debian wants them: at the
# most, and without a time stamp, so that two builds give the same bytes. The
# changelog's one entry is this version's, and the manual page names this
# version; both are dated the day of the configure (or SOURCE_DATE_EPOCH's,
# for a reproducible build).
find_program(KRT_GZIP gzip REQUIRED)
set(KRT_PACKAGE_FOLDER ${PROJECT_BINARY_DIR}/package-files)
string(TIMESTAMP KRT_PACKAGE_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
string(TIMESTAMP KRT_MANUAL_DATE "%Y-%m-%d" UTC)
configure_file(cmake/package/changelog.in ${KRT_PACKAGE_FOLDER}/changelog.Debian @ONLY)
configure_file(docs/krtrc.1.in ${KRT_PACKAGE_FOLDER}/krtrc.1 @ONLY)
# gzip replaces the file it compresses: it gets a copy of its own.
function(krt_gzipped source name)
  set(copy ${KRT_PACKAGE_FOLDER}/gzipped/${name})
  add_custom_command(OUTPUT ${copy}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                     COMMAND ${KRT_GZIP} -9nf ${copy}
                     DEPENDS ${source} VERBATIM)
  set_property(GLOBAL APPEND PROPERTY KRT_PACKAGE_DOCS ${copy}.gz)
endfunction()
krt_gzipped(${KRT_PACKAGE_FOLDER}/krtrc.1 krtrc.1)
krt_gzipped(${KRT_PACKAGE_FOLDER}/changelog.Debian changelog.Debian)
# The README: connecting to a service, the files, what the program does not do.
krt_gzipped(${PROJECT_SOURCE_DIR}/README.md README.md)
get_property(KRT_PACKAGE_DOCS GLOBAL PROPERTY KRT_PACKAGE_DOCS)
add_custom_target(krt_package_docs ALL DEPENDS ${KRT_PACKAGE_DOCS})
install(FILES ${KRT_PACKAGE_FOLDER}/gzipped/krtrc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KRT_PACKAGE_FOLDER}/gzipped/changelog.Debian.gz ${KRT_PACKAGE_FOLDER}/gzipped/README.md.gz
              cmake/package/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME krtrc)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "KRT Remote Control: finds and controls the KRT services of a network test lab")
# The extended description, in lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "KRT Remote Control finds the KRT services (krtd) of a network test lab by\n"
       "their announcements on the local network, logs in to them over TCP and\n"
       "keeps a live view of each. From its window a user defines, starts and stops\n"
       "unit groups of simulated NTP and PTP clients, watches their status and\n"
       "statistics, and edits the services' settings and users.\n"
       "The services themselves are not part of this package.")
set(CPACK_PACKAGE_CONTACT "${KRT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KRT_PACKAGE_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# The program's face, FreeSans, without which another face stands in; the
# user's folders (user-dirs.dirs), where the documents folder is set; and
# xdg-open, which opens the version hint's links in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-freefont-ttf, xdg-user-dirs, xdg-utils")
set(CPACK_STRIP_FILES ON)
# Folders as Debian wants them, whatever the umask of whoever packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The package and cpack's working folder go to the build folder, wherever
# cpack is run from: the source tree stays clean.
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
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
