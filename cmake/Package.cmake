# The Debian package: `cmake --build --preset release --target package` writes
# gloopery_<version>_<arch>.deb into the build folder. It holds the binary, the string table,
# the desktop entry, the AppStream metainfo and the icons; its library dependencies are worked
# out by dpkg-shlibdeps from the binary itself.

# Where the game is published; the metainfo names them. Set them when the game gets its home.
set(GLOOPERY_APP_ID "org.gloopery.gloopery" CACHE STRING "Reverse-DNS id of the desktop entry, icon and metainfo")
set(GLOOPERY_HOMEPAGE "https://example.org/gloopery" CACHE STRING "The game's web page")
set(GLOOPERY_SCREENSHOTS_URL "${GLOOPERY_HOMEPAGE}/screenshots" CACHE STRING
    "Web folder holding the README's pictures (docs/screenshots)")
set(GLOOPERY_DEVELOPER "The Gloopery developers" CACHE STRING "Who makes the game")
set(GLOOPERY_LICENSE "LicenseRef-proprietary" CACHE STRING "The game's licence (SPDX)")
set(GLOOPERY_MAINTAINER "Gloopery developers <gloopery@example.org>" CACHE STRING "The package's maintainer")
# The day version ${PROJECT_VERSION} was made; change it with the version.
set(GLOOPERY_RELEASE_DATE "2027-01-02")
set(GLOOPERY_ICON_SIZES 16 22 24 32 48 64 128 256 512)

set(GLOOPERY_PACKAGING_DIR "${CMAKE_BINARY_DIR}/packaging")
configure_file(packaging/gloopery.desktop.in "${GLOOPERY_PACKAGING_DIR}/${GLOOPERY_APP_ID}.desktop" @ONLY)
configure_file(packaging/gloopery.metainfo.xml.in "${GLOOPERY_PACKAGING_DIR}/${GLOOPERY_APP_ID}.metainfo.xml" @ONLY)

# The icon is painted by the game's own art code at every size, by a small tool of the build.
add_executable(gloopery_icons app/icons/MakeIcons.cpp)
target_link_libraries(gloopery_icons PRIVATE scenes)
target_include_directories(gloopery_icons PRIVATE ${GLOOPERY_INCLUDE_ROOTS}/app)
set(GLOOPERY_ICON_FILES "")
foreach(size ${GLOOPERY_ICON_SIZES})
  list(APPEND GLOOPERY_ICON_FILES "${GLOOPERY_PACKAGING_DIR}/icons/${size}x${size}/apps/${GLOOPERY_APP_ID}.png")
endforeach()
add_custom_command(OUTPUT ${GLOOPERY_ICON_FILES}
  COMMAND gloopery_icons "${GLOOPERY_PACKAGING_DIR}/icons" "${GLOOPERY_APP_ID}" ${GLOOPERY_ICON_SIZES}
  DEPENDS gloopery_icons
  COMMENT "Painting the game's icon at ${GLOOPERY_ICON_SIZES} pixels"
  VERBATIM)
add_custom_target(gloopery_icon_files ALL DEPENDS ${GLOOPERY_ICON_FILES})

install(FILES "${GLOOPERY_PACKAGING_DIR}/${GLOOPERY_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${GLOOPERY_PACKAGING_DIR}/${GLOOPERY_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY "${GLOOPERY_PACKAGING_DIR}/icons/" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES README.md docs/settings.example.toml DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gloopery)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${GLOOPERY_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${GLOOPERY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "toy for making soft 3D slimes and squishing them")
# The long description under the summary line, one string (a list would join with ';').
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Make soft 3D slimes in a workshop (a kind, a colour, a decoration, a\n"
    "name), keep them in a catalogue of bowls and open one to play: it dents\n"
    "under the mouse or a finger, springs back and wobbles, and coins trickle\n"
    "in while a countdown runs. In English or Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${GLOOPERY_HOMEPAGE}")
# Library dependencies come from the binary itself (dpkg-shlibdeps); what it opens by path
# or loads by name is added here: the one font with Latin and Chinese letters, the EGL that
# SDL opens for its GL context, and Mesa's drivers, without which EGL finds nothing to draw
# with (llvmpipe included).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libegl1, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Stripped of debug information; the exported symbols that make stack traces readable stay.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
