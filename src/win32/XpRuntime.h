// What the compiler's runtime asks of Windows beyond Windows XP, given by the
// program itself so that Zarkel.exe imports nothing XP lacks.
//
// GCC 13's libgcc and later (Debian 13's mingw-w64) compare threads by
// GetThreadId (Vista and later) in the code that also holds the runtime's
// mutexes, which the exception support of every C++ program uses. The
// program answers the runtime's calls to GetThreadId itself
// (XpRuntime.cpp): it fills the import slot they are made through, so the
// linker takes no import of the function from kernel32. Its waits on
// condition variables (also Vista) serve only the thread-safe start of local
// statics, which the Windows build compiles without: the program has one
// thread (CMakeLists.txt).
//
// The file must be linked into the program as an object file (the object
// library zarkel_win32_xp), not taken from an archive: the runtime's
// reference comes after the program's own archives have been searched.
#pragma once

#include <windows.h>

namespace zarkel {

// The id of the thread behind the handle, as GetThreadId gives it: from
// kernel32 where it has the function, else from ntdll's basic information of
// the thread (Windows XP). 0 when the handle is no thread's.
DWORD threadIdOf(HANDLE thread);

// The same read from ntdll alone, as on Windows XP.
DWORD threadIdFromNtdll(HANDLE thread);

} // namespace zarkel
