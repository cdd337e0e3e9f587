# The same bits from the same sources, whatever folder they are built in and
# whenever: no build path, no clock time and no file order of the machine's
# in what the build makes (Zarkel.exe, the Linux program and its .deb, whose
# archive dpkg-buildpackage stamps with the change log's date).
# `tests/reproducible/check_same_bits.py` builds twice and compares.

# The presets that make what people install (app, win32-app) turn it on; the
# others keep absolute paths in their debug information, for the debugger.
option(ZARKEL_MAP_BUILD_PATHS "Keep the source and build folders' paths out of the objects" OFF)
if(ZARKEL_MAP_BUILD_PATHS AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # Paths in the debug information, in __FILE__ and in the compiler's own
    # records are written relative to the sources (and the build folder as
    # build/); the last map that matches wins, so the build folder's comes
    # second for a build folder inside the sources.
    add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                        "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()

# Static libraries with no time stamps, owners or modes in their members.
foreach(lang IN ITEMS C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
endforeach()

if(MINGW)
    # No link time in the PE header (COFF time stamp): zero, as the linker
    # writes without a clock.
    add_link_options(-Wl,--no-insert-timestamp)
endif()
