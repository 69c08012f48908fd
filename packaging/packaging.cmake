# Installation and the Debian package. The programs install themselves (bin/); this
# adds the desktop entry and the icon, and makes "cpack -G DEB" build hb362_*.deb.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/hb362.desktop DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/hb362.svg
        DESTINATION share/icons/hicolor/scalable/apps)

# Packaging follows a full build (scripts/test.sh); it does not rebuild everything,
# tests included, before it installs the three programs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hb362)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "HB362 maintainers")
set(CPACK_PACKAGE_CONTACT "HB362 maintainers <hb362@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "PC debugging tool for the HB362 room central controller (中控)")
set(CPACK_PACKAGE_DESCRIPTION
    "Finds the controller on a serial port, reads, edits and writes back its parameter set, \
saves and loads it as *.HB362 files and shows the codes it reports. Includes hb362-cli for \
scripts and hb362-sim, a simulated controller on a pseudo-terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # hb362_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The Qt libraries come from dpkg-shlibdeps; the window also needs the platform
# plugins (not a linked library), Qt's own Chinese texts (both programs load them)
# and a font with Chinese characters.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei")
include(CPack)
