# Installing like a Linux desktop program, and the Debian package built from the same rules:
#   bin/tenfold
#   share/tenfold/                      the resources and the generated sounds (Sound/)
#   share/applications/ID.desktop       the menu entry
#   share/icons/hicolor/scalable/apps/ID.svg and .../NxN/apps/ID.png
#   share/metainfo/ID.metainfo.xml      the AppStream description
# The game finds share/tenfold from its own location (bin/../share/tenfold), so any prefix works.
include(GNUInstallDirs)

install(TARGETS tenfold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${TENFOLD_RESOURCE_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/tenfold
        PATTERN "*.md" EXCLUDE)
install(DIRECTORY "${TENFOLD_GENERATED_DIR}/Sound" DESTINATION ${CMAKE_INSTALL_DATADIR}/tenfold)

configure_file("${CMAKE_SOURCE_DIR}/packaging/linux/tenfold.desktop.in"
               "${TENFOLD_GENERATED_DIR}/${TENFOLD_APP_ID}.desktop" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/packaging/linux/tenfold.metainfo.xml.in"
               "${TENFOLD_GENERATED_DIR}/${TENFOLD_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${TENFOLD_GENERATED_DIR}/${TENFOLD_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${TENFOLD_GENERATED_DIR}/${TENFOLD_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${TENFOLD_ICON_SVG}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TENFOLD_APP_ID}.svg)
foreach(size ${TENFOLD_ICON_SIZES})
  install(FILES "${TENFOLD_GENERATED_DIR}/icons/${size}x${size}.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${TENFOLD_APP_ID}.png)
endforeach()

# The .deb: its Depends come from dpkg-shlibdeps over the installed binary, i.e. the libraries it really
# links, plus the ones it opens when first needed (the mixer, the picture codecs, libcurl: named here, as
# the binary does not link them); fonts and xdg-utils (store page, mail) are recommended, the game runs
# without them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tenfold)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tenfold developers")
set(CPACK_PACKAGE_CONTACT "${TENFOLD_SUPPORT_MAIL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number-pair puzzle game")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TENFOLD_STORE_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-mixer-2.0-0 (>= 2.6.0), libsdl2-image-2.0-0 (>= 2.0.2), libcurl4 (>= 7.85.0) | libcurl3-gnutls (>= 7.85.0)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-droid-fallback, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Take two neighbouring digits that are equal or add up to ten; clear the board to win.\n Four modes, props, records, achievements, two themes and three languages.")
include(CPack)
