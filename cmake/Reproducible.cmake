# The same bits from the same sources, whatever folder they are built in and
# whenever: no build path, no clock time and no file order of the machine's
# in what the build makes (Zarkel.exe, the Linux program and its .deb).
# `tests/reproducible/check_same_bits.py` builds twice and compares.

# The one date a build may hold: SOURCE_DATE_EPOCH from the environment when
# a packager sets it, else the last commit's date, else (sources without
# their history, such as an unpacked copy) the date of the change log's
# latest entry.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ZARKEL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    find_package(Git QUIET)
    # Only the sources' own history: a copy inside some other repository
    # must not take that one's date.
    if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE ZARKEL_SOURCE_DATE_EPOCH
            OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE status
            ERROR_QUIET)
        if(NOT status EQUAL 0)
            set(ZARKEL_SOURCE_DATE_EPOCH "")
        endif()
    endif()
    if(NOT ZARKEL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        file(STRINGS ${PROJECT_SOURCE_DIR}/data/debian/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
        string(REGEX REPLACE "^.*>  " "" changed "${trailer}")
        execute_process(COMMAND date -u -d "${changed}" +%s
            OUTPUT_VARIABLE ZARKEL_SOURCE_DATE_EPOCH
            OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endif()
if(NOT ZARKEL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: '${ZARKEL_SOURCE_DATE_EPOCH}'")
endif()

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

# cpack stamps every entry of the archives it writes (the .deb's ar members
# and tar entries) with SOURCE_DATE_EPOCH when the environment holds it, and
# orders them by name; this file, read by cpack, sets it for a cpack run
# whose environment has none.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CPackSourceDate.cmake CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "@ZARKEL_SOURCE_DATE_EPOCH@")
endif()
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackSourceDate.cmake)
