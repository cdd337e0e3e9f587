# Install rules and packaging.
#
# `cmake --install` puts the program where the Freedesktop specifications
# look for it: the binary in bin/, the desktop entry in share/applications/,
# the application icon in the hicolor theme and the AppStream metainfo in
# share/metainfo/. `cpack` turns the same rules into a Debian package.
include(GNUInstallDirs)

# The desktop entry, the metainfo and the icons are named after
# ZARKEL_APP_ID (set in the top CMakeLists.txt).
install(TARGETS zarkel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/data/${ZARKEL_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${ZARKEL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The application icon in the hicolor theme: <size>/apps/<app id>.png and
# scalable/apps/<app id>.svg.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/hicolor
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "zarkel")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Zarkel developers")
set(CPACK_PACKAGE_CONTACT "The Zarkel developers <zarkel@zarkel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The long description, one line of the control file each.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Zarkel creates a numbered series of directories (Dir1, Dir2, ... Dir10:"
    "a base name followed by each number of a range) inside a base directory"
    "picked with a drive chooser and a directory list, while a small progress"
    "window counts from 0 to 100. NEW... creates a single directory with a"
    "typed name."
    "."
    "Zarkel only ever creates directories: it never deletes, renames or"
    "overwrites anything, keeps no settings and takes no arguments.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# dpkg-shlibdeps works out the Qt and C++ run-time packages from the binary.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are laid out for DejaVu Sans at 11 pixels (the design's text
# height); Liberation Sans is the program's second choice.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core | fonts-liberation")

include(CPack)
