# The platforms' hardening, for the programs people install.
#
# On Linux, with ZARKEL_HARDENING (the app preset, which the package is made
# from), Debian's own flags as dpkg-buildflags gives them with every
# hardening feature on: _FORTIFY_SOURCE, the strong stack protector, format
# checks, read-only relocations bound at start-up (-z relro -z now); the
# compiler makes position-independent programs by default. On top, the two
# that Debian's later releases add to that set where the processor has them:
# stack clash protection and control-flow protection (CET on x86), which
# hardening-check looks for too.
#
# Zarkel.exe always keeps address space randomisation and data execution
# prevention (--dynamicbase, --nxcompat; high-entropy addresses are for 64-bit
# programs only) and gets the strong stack protector, whose run-time support
# comes from libssp.a, linked in statically like the rest of the run time.
option(ZARKEL_HARDENING "Build with Debian's hardening flags (Linux)" OFF)

if(MINGW)
    add_compile_options(-fstack-protector-strong)
    add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat)
elseif(ZARKEL_HARDENING)
    find_program(ZARKEL_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
    foreach(flags IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${ZARKEL_DPKG_BUILDFLAGS} --get ${flags}
            OUTPUT_VARIABLE value
            OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(value UNIX_COMMAND "${value}")
        # dpkg-buildflags maps the folder it was run in; Reproducible.cmake
        # maps the sources and the build folder themselves.
        list(FILTER value EXCLUDE REGEX "^-f(file|debug|macro)-prefix-map=")
        if(flags STREQUAL "LDFLAGS")
            add_link_options(${value})
        else()
            add_compile_options(${value})
        endif()
    endforeach()
    include(CheckCXXCompilerFlag)
    foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "ZARKEL_HAS${flag}" known)
        check_cxx_compiler_flag(${flag} ${known})
        if(${known})
            add_compile_options(${flag})
        endif()
    endforeach()
endif()
