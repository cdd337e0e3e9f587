// Loading the libraries of Windows that the program uses only now and then
// (shell32 for the link, ole32, oleacc and oleaut32 for screen readers), from
// the system folder alone.
//
// LoadLibraryA("shell32.dll") looks in the program's own folder first: a
// file of that name beside Zarkel.exe (in a downloads folder, say) would be
// loaded and run in place of Windows' own. A full path is looked for nowhere
// else. LoadLibraryExA with LOAD_LIBRARY_SEARCH_SYSTEM32 does the same only
// from Windows 8 (or 7 with update KB2533623); XP and an un-updated 7 refuse
// the flag, and a second try by the search path would load the planted file
// again. The full path works on every version.
#pragma once

#include <string>
#include <windows.h>

namespace zarkel {

// The full path of file name in the system folder (GetSystemDirectoryA, as
// "C:\WINDOWS\system32\shell32.dll"); empty when the folder cannot be read.
std::string systemLibraryPath(const char* name);

// Loads the library name from the system folder, or gives the one loaded
// already from there; nullptr when it is not there. No other folder is
// searched for it, whatever the system's version, and the libraries it
// imports are looked for in the system folder before any other.
HMODULE loadSystemLibrary(const char* name);

// A function of a library of the system folder, which is loaded if need be;
// nullptr when the library or the function is missing.
template <typename Function> Function systemLibraryFunction(const char* library, const char* name) {
    HMODULE module = loadSystemLibrary(library);
    // GetProcAddress hands every function back as the one type FARPROC.
    return module
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
               : nullptr;
}

// Takes the current directory out of the folders Windows searches for a
// library named without a path (SetDllDirectoryA), for the rest of the
// process: the directory list moves the current directory to every folder
// the user opens, and a library that Windows, or a library of its, loads by
// name and the system lacks would otherwise be taken from there. The
// program's folder, the system's and the PATH stay searched as Windows has
// them. Called once, at start-up.
void keepCurrentDirectoryOutOfLibrarySearch();

} // namespace zarkel
