# Cross-builds for 32-bit Windows (i686) with Debian's mingw-w64 compilers,
# the win32 thread model: the programs use no threads, and the posix model's
# winpthread imports functions Windows XP lacks (GetTickCount64). The runtime
# (libgcc, libstdc++) is linked statically, so the programs need no DLL
# beyond the system's.
#
#   cmake --preset win32
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ZARKEL_MINGW_TARGET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ZARKEL_MINGW_TARGET}-gcc-win32)
set(CMAKE_CXX_COMPILER ${ZARKEL_MINGW_TARGET}-g++-win32)
set(CMAKE_RC_COMPILER ${ZARKEL_MINGW_TARGET}-windres)

# Libraries and headers come from the cross tree only; programs run on the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ZARKEL_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
