# Install rules and packaging.
#
# `cmake --install` puts the program where the Freedesktop specifications
# look for it: the binary in bin/, the desktop entry in share/applications/,
# the application icon in the hicolor theme, the AppStream metainfo in
# share/metainfo/ and the manual page in share/man/man1/. `cpack` turns the
# same rules into a Debian package.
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

# The manual page, and the licence and the change log where Debian looks for
# them (share/doc/<package>/). Debian wants the manual page and the change log
# compressed with gzip -9n: no name and no time stamp in the file, so that the
# same sources give the same bytes.
configure_file(${PROJECT_SOURCE_DIR}/data/zarkel.1.in ${PROJECT_BINARY_DIR}/doc/zarkel.1 @ONLY)
set(ZARKEL_COMPRESSED_DOCS "")
foreach(source IN ITEMS ${PROJECT_BINARY_DIR}/doc/zarkel.1 ${PROJECT_SOURCE_DIR}/data/debian/changelog)
    get_filename_component(name ${source} NAME)
    set(compressed ${PROJECT_BINARY_DIR}/doc/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND gzip -9n -c ${source} > ${compressed}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    list(APPEND ZARKEL_COMPRESSED_DOCS ${compressed})
endforeach()
add_custom_target(zarkel_docs DEPENDS ${ZARKEL_COMPRESSED_DOCS})
# Built with the program, so that installing after building the program alone
# finds them.
add_dependencies(zarkel zarkel_docs)

install(FILES ${PROJECT_BINARY_DIR}/doc/zarkel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zarkel)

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
# height); Liberation Sans is the program's second choice. Qt's Wayland
# platform lets the program open its windows in a Wayland session that has
# no X display.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core | fonts-liberation, qt6-wayland")

include(CPack)
