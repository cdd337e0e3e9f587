# Install rules and packaging.
#
# `cmake --install` puts the program where the Freedesktop specifications
# look for it: the binary in bin/, the desktop entry in share/applications/,
# the application icon in the hicolor theme, the AppStream metainfo in
# share/metainfo/ and the manual page in share/man/man1/. The Debian package
# (debian/, built with dpkg-buildpackage) installs with the same rules.
include(GNUInstallDirs)

# Every folder the install makes is rwxr-xr-x, whatever the umask of whoever
# installs (with 002, a Debian user's own group's default, it would be group
# writable).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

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
foreach(source IN ITEMS ${PROJECT_BINARY_DIR}/doc/zarkel.1 ${PROJECT_SOURCE_DIR}/debian/changelog)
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
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zarkel)
