# The Debian package (cpack -G DEB, see scripts/package): everything that
# cmake --install puts under the prefix, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tilvane)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tilvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for Game Boy Advance sprites, tiles and maps")
set(CPACK_PACKAGE_DESCRIPTION
    "Draws sprites and 8x8 tiles pixel by pixel in the GBA's 16- and 256-colour modes,\n"
    "imports BMP files, lays tiles out into background maps and writes C header and\n"
    "source files for GBA programs. tilvane-export writes the same C from the command\n"
    "line, for build scripts.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tilvane developers")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# dpkg-shlibdeps works out the libraries the programs link (Qt's among them, and libmgba's
# when the GBA Preview is built in).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TILVANE_GUI)
    # Qt loads this driver only when the help window opens, so no linked library names it.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
endif()

include(CPack)
