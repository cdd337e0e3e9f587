# Running the Windows programs of a cross build under Wine.
#
# Every build tree has a Wine prefix of its own, ${CMAKE_BINARY_DIR}/wine-prefix
# (never ~/.wine). The ctest fixture "wine" creates it when it is missing
# (wineboot -i), copies Wine's fonts into it and starts one persistent
# wineserver before the first test that needs it (test wine.start); the
# server is ended after the last one (test wine.stop).
#
# Targets run through CMAKE_CROSSCOMPILING_EMULATOR, the wrapper
# ${CMAKE_BINARY_DIR}/wine-run.sh (its path is also in ZARKEL_WINE_RUN),
# which runs wine with the environment below.
#
#   zarkel_wine_test(NAME <name> COMMAND <target-or-program> [<arg>...]
#                    [WORKING_DIRECTORY <dir>] [ENVIRONMENT <var=value>...]
#                    [LABELS <label>...] [TIMEOUT <seconds>])
#       Registers a test that requires the fixture "wine" and runs with the
#       Wine environment (plus the ENVIRONMENT entries given). A COMMAND that
#       names an executable target runs under the wrapper; any other command
#       (a Python script driving the program, say) runs as it is and finds
#       the environment set.
#
#   zarkel_wine_environment(<outvar>)
#       Sets <outvar> to the environment of every Wine run, as a list of
#       VAR=value entries: WINEPREFIX, WINEARCH=win32, WINEDEBUG=-all,
#       WINEDLLOVERRIDES=mscoree,mshtml= (no Mono or Gecko prompts),
#       WINESERVER (the server that belongs to the wine used) and
#       LC_ALL=C.UTF-8: Wine names files in the Unix locale's encoding, and
#       only UTF-8 has a file name for every character of the ANSI code page
#       (in the C locale a name with a byte above 127 cannot be made), so the
#       tests do not depend on the locale of the machine they run on.
#
# In a native Windows build (not cross-compiled) the functions register
# plain tests and the environment is empty.
include_guard(GLOBAL)

set(ZARKEL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)

if(CMAKE_CROSSCOMPILING)
    # Debian's wine32 keeps its loader and server here; /usr/bin/wine is a
    # script that picks between the 32- and 64-bit loaders.
    # The program alone (the win32-app preset: no tests, no benchmarks)
    # builds without Wine.
    set(zarkel_wine_required)
    if(ZARKEL_BUILD_TESTS OR ZARKEL_BUILD_BENCHMARKS)
        set(zarkel_wine_required REQUIRED)
    endif()
    find_program(ZARKEL_WINE NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
    find_program(ZARKEL_WINE NAMES wine ${zarkel_wine_required})
    find_program(ZARKEL_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
    find_program(ZARKEL_WINESERVER NAMES wineserver ${zarkel_wine_required})
    set(ZARKEL_WINE_FONTS /usr/share/wine/fonts CACHE PATH "Wine's own fonts, copied into the prefix")

    set(ZARKEL_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run.sh)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${ZARKEL_WINE_RUN} @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                         WORLD_READ WORLD_EXECUTE)
    if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${ZARKEL_WINE_RUN})
    endif()
endif()

function(zarkel_wine_environment outvar)
    if(CMAKE_CROSSCOMPILING)
        set(${outvar}
            "WINEPREFIX=${ZARKEL_WINE_PREFIX}"
            "WINEARCH=win32"
            "WINEDEBUG=-all"
            "WINEDLLOVERRIDES=mscoree,mshtml="
            "WINESERVER=${ZARKEL_WINESERVER}"
            "LC_ALL=C.UTF-8"
            PARENT_SCOPE)
    else()
        set(${outvar} "" PARENT_SCOPE)
    endif()
endfunction()

# The fixture's two tests, registered once, with the first Wine test.
function(zarkel_wine_fixture)
    get_property(done GLOBAL PROPERTY ZARKEL_WINE_FIXTURE_ADDED)
    if(done OR NOT CMAKE_CROSSCOMPILING)
        return()
    endif()
    set_property(GLOBAL PROPERTY ZARKEL_WINE_FIXTURE_ADDED TRUE)
    zarkel_wine_environment(environment)
    set(script ${PROJECT_SOURCE_DIR}/cmake/wine-prefix.sh)
    add_test(NAME wine.start COMMAND sh ${script} start ${ZARKEL_WINE} ${ZARKEL_WINE_FONTS})
    add_test(NAME wine.stop COMMAND sh ${script} stop)
    set_tests_properties(wine.start PROPERTIES
        FIXTURES_SETUP wine ENVIRONMENT "${environment}" TIMEOUT 300 LABELS wine)
    set_tests_properties(wine.stop PROPERTIES
        FIXTURES_CLEANUP wine ENVIRONMENT "${environment}" TIMEOUT 60 LABELS wine)
endfunction()

function(zarkel_wine_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;WORKING_DIRECTORY;TIMEOUT"
                          "COMMAND;ENVIRONMENT;LABELS")
    if(NOT arg_NAME OR NOT arg_COMMAND)
        message(FATAL_ERROR "zarkel_wine_test needs NAME and COMMAND")
    endif()
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "zarkel_wine_test: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    zarkel_wine_fixture()

    set(directory)
    if(arg_WORKING_DIRECTORY)
        set(directory WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
    endif()
    add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND} ${directory})

    zarkel_wine_environment(environment)
    list(APPEND environment ${arg_ENVIRONMENT})
    if(environment)
        set_property(TEST ${arg_NAME} APPEND PROPERTY ENVIRONMENT ${environment})
    endif()
    if(CMAKE_CROSSCOMPILING)
        set_property(TEST ${arg_NAME} APPEND PROPERTY FIXTURES_REQUIRED wine)
    endif()
    if(arg_LABELS)
        set_property(TEST ${arg_NAME} APPEND PROPERTY LABELS ${arg_LABELS})
    endif()
    if(arg_TIMEOUT)
        set_property(TEST ${arg_NAME} PROPERTY TIMEOUT ${arg_TIMEOUT})
    endif()
endfunction()
