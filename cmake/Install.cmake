# What `make install` puts where (GNUInstallDirs, so PREFIX and DESTDIR
# work), and the Debian package made from the same rules.
#   bin/lifesim (games/lifesim in the Debian package: LIFESIM_INSTALL_BINDIR)
#   share/lifesim/{content,assets}/        the data the game finds from bin/
#   share/locale/<lang>/LC_MESSAGES/lifesim.mo   the catalogues, found from share/lifesim
#   share/applications, share/metainfo, share/icons/hicolor, share/man/man6
#   share/doc/lifesim/{copyright,changelog.gz,README.md.gz}
#   share/doc/lifesim/docs/                 the documents the README links to
# The data stays in share/lifesim whichever folder the program is in, so
# that it is found at ../share/lifesim from either.

# The application id is kept once, in the content: the desktop entry's and
# the metainfo's file names and ids, the icon's name and the window's class.
file(READ ${CMAKE_SOURCE_DIR}/content/settings.json LIFESIM_SETTINGS)
string(JSON LIFESIM_APP_ID GET "${LIFESIM_SETTINGS}" packageId)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/settings.json)

# The metainfo's screenshots are the pictures of docs/screens/, published
# under one address; the project's placeholder domain until it has a home.
set(LIFESIM_SCREENSHOTS_URL "${PROJECT_HOMEPAGE_URL}screens/" CACHE STRING
  "The address under which the pictures of docs/screens/ are published")
# The desktop entry starts the game by its full path: /usr/games is not on
# every session's PATH, nor ~/.local/bin.
set(LIFESIM_PROGRAM ${LIFESIM_INSTALL_FULL_BINDIR}/lifesim)

set(LIFESIM_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)
set(LIFESIM_DESKTOP_ENTRY ${LIFESIM_DESKTOP_DIR}/${LIFESIM_APP_ID}.desktop)
set(LIFESIM_METAINFO ${LIFESIM_DESKTOP_DIR}/${LIFESIM_APP_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/desktop/lifesim.desktop.in ${LIFESIM_DESKTOP_ENTRY} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/desktop/lifesim.metainfo.xml.in ${LIFESIM_METAINFO} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/desktop/lifesim.6.in ${LIFESIM_DESKTOP_DIR}/lifesim.6 @ONLY)
# The man page, the release notes and the README are installed compressed,
# as Debian has them, with no name or time in the gzip header.
set(LIFESIM_COMPRESSED "")
foreach(pair "lifesim.6=${LIFESIM_DESKTOP_DIR}/lifesim.6" "changelog=${CMAKE_SOURCE_DIR}/debian/changelog")
  string(REGEX REPLACE "=.*" "" name "${pair}")
  string(REGEX REPLACE "^[^=]*=" "" file "${pair}")
  add_custom_command(OUTPUT ${LIFESIM_DESKTOP_DIR}/${name}.gz
    COMMAND gzip -9 -n -c ${file} > ${LIFESIM_DESKTOP_DIR}/${name}.gz
    DEPENDS ${file})
  list(APPEND LIFESIM_COMPRESSED ${LIFESIM_DESKTOP_DIR}/${name}.gz)
endforeach()
# So are the README and the documents of docs/ it links to, installed beside
# it with their links leading to the installed files (cmake/DocLinks.cmake).
file(GLOB_RECURSE LIFESIM_DOC_TEXTS RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md)
set(LIFESIM_DOCS_DIR ${CMAKE_BINARY_DIR}/doc)
foreach(text README.md ${LIFESIM_DOC_TEXTS})
  get_filename_component(folder ${LIFESIM_DOCS_DIR}/${text} DIRECTORY)
  add_custom_command(OUTPUT ${LIFESIM_DOCS_DIR}/${text}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/${text} -DOUT=${LIFESIM_DOCS_DIR}/${text} -DTEXT=${text}
      -P ${CMAKE_SOURCE_DIR}/cmake/DocLinks.cmake
    COMMAND gzip -9 -n -f ${LIFESIM_DOCS_DIR}/${text}
    DEPENDS ${CMAKE_SOURCE_DIR}/${text} ${CMAKE_SOURCE_DIR}/cmake/DocLinks.cmake)
  list(APPEND LIFESIM_COMPRESSED ${LIFESIM_DOCS_DIR}/${text}.gz)
endforeach()
add_custom_target(lifesim_man ALL DEPENDS ${LIFESIM_COMPRESSED})
add_dependencies(lifesim lifesim_man)

set(LIFESIM_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/lifesim)
install(TARGETS lifesim RUNTIME DESTINATION ${LIFESIM_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${LIFESIM_INSTALL_DATA}/content
  FILES_MATCHING PATTERN "*.json")
install(DIRECTORY ${LIFESIM_ASSETS_DIR}/ DESTINATION ${LIFESIM_INSTALL_DATA}/assets
  PATTERN icons EXCLUDE PATTERN .generated EXCLUDE)
install(DIRECTORY ${LIFESIM_LOCALE_DIR}/ DESTINATION ${CMAKE_INSTALL_LOCALEDIR} PATTERN pseudo EXCLUDE)
foreach(size 48 64 128 256 512)
  install(FILES ${LIFESIM_ASSETS_DIR}/icons/lifesim-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${LIFESIM_APP_ID}.png)
endforeach()
install(FILES ${LIFESIM_ASSETS_DIR}/icons/lifesim.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${LIFESIM_APP_ID}.svg)
install(FILES ${LIFESIM_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LIFESIM_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${LIFESIM_DESKTOP_DIR}/lifesim.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The licences, in Debian's machine-readable form (the MIT text of LICENSE among them).
install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright ${LIFESIM_DESKTOP_DIR}/changelog.gz
  ${LIFESIM_DOCS_DIR}/README.md.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${LIFESIM_DOCS_DIR}/docs ${CMAKE_SOURCE_DIR}/docs DESTINATION ${CMAKE_INSTALL_DOCDIR}
  FILES_MATCHING PATTERN "*.md.gz" PATTERN "*.png")

# The Debian package: `make package`, then apt-get install ./build/lifesim_*.deb
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lifesim)
set(CPACK_PACKAGE_VENDOR "The lifesim developers")
set(CPACK_PACKAGE_CONTACT "The lifesim developers <maintainers@lifesim.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "life simulation game in a phone-shaped window")
# Debian wants the description's lines short; CPack indents each one.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "lifesim is a single-player life simulation. You create a character who"
  "starts adult life at 18 with 5 cash, and live that life one button press"
  "at a time: work office and criminal jobs, eat and take medicine, rent or"
  "buy lodging, buy transport and weapons, study degrees and learn skills to"
  "reach the better jobs, keep money in the bank, and celebrate a birthday"
  "every 365 days."
  ""
  "Every change is saved the moment it happens, in one SQLite file. The game"
  "also plays headless from a script, for automation and tests.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
# Stripped as Debian strips a program, the compiler's notes with the symbols.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageStage.cmake)
set(CPACK_LIFESIM_PROGRAM ${LIFESIM_INSTALL_BINDIR}/lifesim)
set(CPACK_LIFESIM_LINTIAN_OVERRIDES ${CMAKE_SOURCE_DIR}/debian/lifesim.lintian-overrides)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# The libraries come from the program itself; the rest is what it runs or opens.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# What opens addresses, what draws SDL's message box (a start-up error is
# shown in one when the game was started from the menu), and the fonts that
# draw names in Japanese, Chinese and emoji: the game plays without them
# (and says so when an address cannot be opened; a start-up error is then
# only on standard error).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, zenity, fonts-wqy-microhei, fonts-symbola")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
