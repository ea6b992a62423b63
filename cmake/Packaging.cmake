# The Debian package (make package): CPack's DEB generator over what
# `cmake --install` puts in place, plus the two files every Debian package
# carries in /usr/share/doc/<package>: the copyright (machine-readable, the MIT
# licence under its SPDX-in-Debian name Expat) and, the package being native,
# the changelog. The shared libraries it needs are worked out from the
# binaries by dpkg-shlibdeps; only what no binary links against is named here.

set(PULSEDISC_MAINTAINER "the Pulsedisc Generator authors <authors@pulsedisc.example.org>")
set(PULSEDISC_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pulsedisc)

configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in
               ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
                   COMMAND ${GZIP} -9nfk ${PROJECT_BINARY_DIR}/debian/changelog
                   DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${PULSEDISC_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pulsedisc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Pulsedisc Generator authors")
set(CPACK_PACKAGE_CONTACT ${PULSEDISC_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # pulsedisc_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PULSEDISC_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://en.wikipedia.org/wiki/Rotary_encoder")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Qt finds its display plugin at run time, so no binary names it: the X11 one
# is needed, the Wayland one welcome. The window's fonts ("Tahoma" from the
# Wine fonts, Liberation for the rest) and a print server are recommended:
# the program draws and saves wheels without them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, fonts-liberation, cups, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"draw the artwork of optical rotary-encoder wheels
Pulsedisc Generator draws the code wheel of an optical rotary encoder: a
disc with up to eight concentric tracks of equal angular cells, each filled
or clear. It offers incremental, index, two-track quadrature, Gray code,
binary and custom tracks, at the true physical size of the wheel.
.
The window shows a preview, saves the full-size image as BMP or PNG, exports
SVG, PDF and DXF drawings at true size for film, laser and CAD work, checks a
drawn wheel as its sensors would read it, keeps designs in files and prints at
the printer's own resolution. pulsedisc-cli does the same from the command
line.")

include(CPack)
