# cpack -G DEB: one package, "vellum", with both programs, their libraries,
# the desktop entry, icons, MIME types and manual pages. Its dependencies
# are the ones dpkg-shlibdeps finds for the binaries in it.
set(CPACK_PACKAGE_NAME vellum)
set(CPACK_PACKAGE_VENDOR "Vellum")
set(CPACK_PACKAGE_CONTACT "Vellum developers <vellum@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for the MPQ data archives of a game client")
set(CPACK_PACKAGE_DESCRIPTION
    "wxVellum shows the file tree of an MPQ archive and what its entries hold:\n"
    "DBC tables and WDB cache files as grids, BLP textures, WAV and MP3 sounds\n"
    "and M2 models. vellum does the same on the command line, for scripts.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)   # vellum_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when first used, so dpkg-shlibdeps cannot see them: sound files
# and playback (Warbler), and the OpenGL of the model page and `vellum render`.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsndfile1, libsdl2-2.0-0, libegl1, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0, libgl1-mesa-dri")
# Our own libraries lie in the package, found by the programs through their
# RPATH; dpkg-shlibdeps looks for them there instead of in a Debian package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/lib")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
