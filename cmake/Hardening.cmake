# The platforms' hardening, for the programs people install.
#
# On Linux, with ZARKEL_HARDENING (the app preset, and the Debian package's
# build on top of the flags Debian gives it): _FORTIFY_SOURCE, the strong
# stack protector, format checks, read-only relocations bound at start-up
# (-z relro -z now), stack clash protection and control-flow protection (CET
# on x86), each where the compiler has it; the compiler makes
# position-independent programs by default. hardening-check looks for each.
# These are plain GCC and Clang flags: a build anywhere gets them, with no
# packaging tool asked.
#
# Zarkel.exe always keeps address space randomisation and data execution
# prevention (--dynamicbase, --nxcompat; high-entropy addresses are for 64-bit
# programs only) and gets the strong stack protector, whose run-time support
# comes from libssp.a, linked in statically like the rest of the run time.
option(ZARKEL_HARDENING "Build with the compiler's and linker's hardening flags (Linux)" OFF)

if(MINGW)
    add_compile_options(-fstack-protector-strong)
    add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat)
elseif(ZARKEL_HARDENING)
    include(CheckCXXCompilerFlag)
    include(CheckLinkerFlag)
    # _FORTIFY_SOURCE checks only in optimised code; a packager's flags may
    # have set it already, with this same level or another.
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    foreach(flag IN ITEMS -fstack-protector-strong -Wformat -Werror=format-security
                          -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "ZARKEL_HAS${flag}" known)
        check_cxx_compiler_flag(${flag} ${known})
        if(${known})
            add_compile_options(${flag})
        endif()
    endforeach()
    foreach(flag IN ITEMS -Wl,-z,relro -Wl,-z,now)
        string(MAKE_C_IDENTIFIER "ZARKEL_LINKS${flag}" known)
        check_linker_flag(CXX ${flag} ${known})
        if(${known})
            add_link_options(${flag})
        endif()
    endforeach()
endif()
