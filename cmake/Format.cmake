# The house style of the C++ sources is the committed .clang-format:
#   format-check  fails when a tracked source or header is not in that style
#   format        puts every tracked source and header in that style
# CMake's .h.in templates are left out: clang-format cannot read their
# @VARIABLE@ placeholders.
find_program(ZARKEL_CLANG_FORMAT clang-format)
find_package(Git QUIET)
if(NOT ZARKEL_CLANG_FORMAT OR NOT GIT_FOUND)
    return()
endif()

set(zarkel_sources "${GIT_EXECUTABLE} ls-files -z -- '*.cpp' '*.h'")
add_custom_target(format-check
    COMMAND sh -c "${zarkel_sources} | xargs -0 '${ZARKEL_CLANG_FORMAT}' --dry-run --Werror"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Checking the format of the C++ sources"
    VERBATIM)
add_custom_target(format
    COMMAND sh -c "${zarkel_sources} | xargs -0 '${ZARKEL_CLANG_FORMAT}' -i"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Formatting the C++ sources"
    VERBATIM)
