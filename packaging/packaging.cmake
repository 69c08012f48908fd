# Installation and the Debian package. The programs install themselves (bin/); this
# adds the desktop entry, the icons, the room-file type, the manual pages and the
# package's documents, and makes "cpack -G DEB" build hb362_*.deb.

# Who answers for the package: the one place it is set.
set(HB362_MAINTAINER "HB362 maintainers <maintainers@hb362.example.com>")

set(pkg ${CMAKE_CURRENT_LIST_DIR})
install(FILES ${pkg}/hb362.desktop ${pkg}/hb362-station.desktop DESTINATION share/applications)
install(FILES ${pkg}/hb362.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${pkg}/icons/hb362-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME hb362.png)
endforeach()
# Room files: application/x-hb362, opened by the window.
install(FILES ${pkg}/hb362-mime.xml DESTINATION share/mime/packages RENAME hb362.xml)

# Manual pages and the changelog, compressed as Debian wants them (no name, no time).
set(gz_dir ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${gz_dir})
foreach(src man/hb362.1 man/hb362-cli.1 man/hb362-station.1 debian/changelog)
    get_filename_component(name ${src} NAME)
    execute_process(COMMAND gzip -9nc ${pkg}/${src} OUTPUT_FILE ${gz_dir}/${name}.gz
                    COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pkg}/${src})
endforeach()
install(FILES ${gz_dir}/hb362.1.gz ${gz_dir}/hb362-cli.1.gz ${gz_dir}/hb362-station.1.gz
        DESTINATION share/man/man1)
install(FILES ${gz_dir}/changelog.gz ${pkg}/debian/copyright DESTINATION share/doc/hb362)
# The installers' guide in Chinese, with its pictures.
install(FILES ${PROJECT_SOURCE_DIR}/README.zh-CN.md DESTINATION share/doc/hb362)
install(FILES ${PROJECT_SOURCE_DIR}/docs/main-window.png ${PROJECT_SOURCE_DIR}/docs/key-picker.png
              ${PROJECT_SOURCE_DIR}/docs/main-window-150.png
              ${PROJECT_SOURCE_DIR}/docs/station-running.png
              ${PROJECT_SOURCE_DIR}/docs/station-done.png
        DESTINATION share/doc/hb362/docs)

# Packaging follows a full build (scripts/test.sh); it does not rebuild everything,
# tests included, before it installs the programs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hb362)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "HB362 maintainers")
set(CPACK_PACKAGE_CONTACT "${HB362_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HB362_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PC tool to set up HB362 room central controllers")
set(CPACK_PACKAGE_DESCRIPTION
    "The HB362 PC debugging tool finds an HB362 room central controller on a
serial port by itself, reads its whole parameter set (seven interface pages of
55 codes, three baud rates, two flags), lets the installer edit it, writes it
back, and saves or loads it as a room file (*.HB362). It shows the infrared and
wall-panel codes the controller reports and offers an on-screen keyboard for
the keyboard page. The window speaks Chinese.

hb362-station writes one template to controller after controller on several
serial ports at once, checks each and logs the results, for installers at a
provisioning bench.

hb362-cli runs the same scan, transfers and messages without a window, for
scripts and technicians at a console.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # hb362_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries come from dpkg-shlibdeps; the window also needs the platform
# plugins (not a linked library), Qt's own Chinese texts (both programs load them)
# and a font with Chinese characters.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei")
include(CPack)
