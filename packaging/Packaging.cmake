# Installing and the Debian package: `cmake --install` lays out a prefix (bin/, share/vorlix/,
# the desktop entry, icons and AppStream metadata) and `make package` makes a .deb of it.
# The package is the desktop build's: a cross build (the browser's) has no use for it.
if(CMAKE_CROSSCOMPILING OR EMSCRIPTEN)
  return()
endif()
include(GNUInstallDirs)

set(VORLIX_APP_ID org.vorlix.vorlix)
set(VORLIX_MAINTAINER "The Vorlix developers <developers@vorlix.example>")
set(VORLIX_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VORLIX_GENERATED_DIR ${CMAKE_BINARY_DIR}/packaging)
# Installed folders are 0755 whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The Debian changelog wants the release day as "Thu, 24 Dec 2026"; worked out from the
# ISO date so that the date, like the version, is written once.
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _ "${VORLIX_RELEASE_DATE}")
if(NOT CMAKE_MATCH_0)
  message(FATAL_ERROR "VORLIX_RELEASE_DATE must be YYYY-MM-DD, not '${VORLIX_RELEASE_DATE}'")
endif()
math(EXPR _year "${CMAKE_MATCH_1}")
math(EXPR _month "1${CMAKE_MATCH_2} - 100")
math(EXPR _day "1${CMAKE_MATCH_3} - 100")
# Sakamoto's day of the week: 0 is Sunday.
set(_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
if(_month LESS 3)
  math(EXPR _year "${_year} - 1")
endif()
math(EXPR _index "${_month} - 1")
list(GET _offsets ${_index} _offset)
math(EXPR _weekday "(${_year} + ${_year} / 4 - ${_year} / 100 + ${_year} / 400 + ${_offset} + ${_day}) % 7")
set(_weekdays Sun Mon Tue Wed Thu Fri Sat)
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET _weekdays ${_weekday} _weekday_name)
list(GET _months ${_index} _month_name)
set(VORLIX_RELEASE_DATE_RFC2822 "${_weekday_name}, ${CMAKE_MATCH_3} ${_month_name} ${CMAKE_MATCH_1} 12:00:00 +0000")

# What the game is, for the package's description and the software centre's page, in lines
# short enough for the package's description.
set(VORLIX_ABOUT_PLAY "A block slides above the tower; one tap stops it. Whatever hangs over the
edge is cut off and tumbles away under real physics, and the smaller block
becomes the new top. Blocks speed up as the tower grows, and a block that
misses the top ends the level.")
set(VORLIX_ABOUT_PROGRESS "Progress is kept between runs: the high score, a running total that
unlocks new locations with their own backdrops, colours and blocks, gems,
three power-ups and a shop.")

configure_file(${VORLIX_PACKAGING_DIR}/vorlix.desktop.in ${VORLIX_GENERATED_DIR}/${VORLIX_APP_ID}.desktop @ONLY)
configure_file(${VORLIX_PACKAGING_DIR}/vorlix.metainfo.xml.in ${VORLIX_GENERATED_DIR}/${VORLIX_APP_ID}.metainfo.xml @ONLY)
configure_file(${VORLIX_PACKAGING_DIR}/changelog.in ${VORLIX_GENERATED_DIR}/changelog @ONLY)

# The menu icons, drawn by the asset generator from the app icon's art.
set(_icons)
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND _icons ${VORLIX_GENERATED_DIR}/icons/hicolor/${size}x${size}/apps/vorlix.png)
endforeach()
add_custom_command(OUTPUT ${_icons}
  COMMAND vorlix-assetgen ${VORLIX_GENERATED_DIR}/icons desktop-icons >/dev/null
  DEPENDS vorlix-assetgen
  COMMENT "Drawing the desktop icons")
# Debian wants the changelog compressed at the highest level, with no time stamp inside.
add_custom_command(OUTPUT ${VORLIX_GENERATED_DIR}/changelog.gz
  COMMAND gzip -9 -n -c ${VORLIX_GENERATED_DIR}/changelog > ${VORLIX_GENERATED_DIR}/changelog.gz
  DEPENDS ${VORLIX_GENERATED_DIR}/changelog)
set(_docs ${_icons} ${VORLIX_GENERATED_DIR}/changelog.gz)
# Manual pages made from the programs' own --help, so they never disagree with it.
find_program(VORLIX_HELP2MAN help2man)
if(VORLIX_HELP2MAN)
  set(_man ${VORLIX_GENERATED_DIR}/man)
  add_custom_command(OUTPUT ${_man}/vorlix.6.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_man}
    COMMAND ${VORLIX_HELP2MAN} --no-info --section=6 --name=${PROJECT_DESCRIPTION} --output=${_man}/vorlix.6
            $<TARGET_FILE:vorlix>
    COMMAND gzip -9 -n -f ${_man}/vorlix.6
    DEPENDS vorlix VERBATIM)
  add_custom_command(OUTPUT ${_man}/vorlix-save.6.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_man}
    COMMAND ${VORLIX_HELP2MAN} --no-info --section=6 "--name=read and change a Vorlix save file"
            --version-string=${PROJECT_VERSION} --output=${_man}/vorlix-save.6 $<TARGET_FILE:vorlix-save>
    COMMAND gzip -9 -n -f ${_man}/vorlix-save.6
    DEPENDS vorlix-save VERBATIM)
  list(APPEND _docs ${_man}/vorlix.6.gz ${_man}/vorlix-save.6.gz)
  install(FILES ${_man}/vorlix.6.gz ${_man}/vorlix-save.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "help2man not found: no manual pages (scripts/install-deps installs it)")
endif()
add_custom_target(vorlix_desktop_files ALL DEPENDS ${_docs})

install(TARGETS vorlix vorlix-save RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlix)
install(FILES ${VORLIX_GENERATED_DIR}/${VORLIX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VORLIX_GENERATED_DIR}/${VORLIX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${VORLIX_GENERATED_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${VORLIX_PACKAGING_DIR}/copyright ${VORLIX_GENERATED_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vorlix)
install(FILES ${VORLIX_PACKAGING_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME vorlix)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlix)
set(CPACK_PACKAGE_VENDOR "The Vorlix developers")
set(CPACK_PACKAGE_CONTACT "${VORLIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no program links but the game loads: SDL opens EGL at run time (the window's context and
# offscreen drawing), which needs a driver (Mesa's covers every GPU and none). The labels'
# typeface travels with the resources.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libegl1)
# The information screen's links open in the browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, xdg-utils")
# CPack puts the summary first and wraps the paragraphs as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${VORLIX_ABOUT_PLAY}\n\n${VORLIX_ABOUT_PROGRESS}")
include(CPack)
