// How paths are spelled on the file system the lists show: the separator and
// the form of a root. The directory list and the drive chooser take these as
// a parameter, so that the rules of either system can be tried on any.
//
//   POSIX:   one root "/", components joined by '/'.
//   Windows: drive roots "C:\" (the letter in either case), network roots
//            "\\server\share\", components joined by '\'; names compare
//            without regard to case.
//
// Paths are 8-bit text in a code page whose lead bytes the rules carry: in
// the double-byte code pages of Windows the second byte of a character may
// be the separator's byte (表 is 95 5C in code page 932), and every search
// for the separator steps over such characters.
#pragma once

#include "rtl/Path.h"

#include <string>
#include <string_view>

namespace chooser {

struct PathRules {
    // The separator between components.
    char delim;
    // True where roots carry a drive letter ("C:\") and names compare
    // without regard to case.
    bool driveLetters;
    // The lead bytes of the paths' code page; null when every character is
    // one byte.
    rtl::LeadByteTest leadByte;
};

inline constexpr PathRules kPosixRules{'/', false, nullptr};
// Windows in a code page of single bytes (1252, say).
inline constexpr PathRules kWindowsRules{'\\', true, nullptr};
// The rules of the system the program runs on, in its ANSI code page.
inline constexpr PathRules kNativeRules{rtl::PathDelim, rtl::PathDelim == '\\',
                                        rtl::isAnsiLeadByte};

// The root that path starts with ("/", "C:\", "\\server\share\"), empty when
// it starts with none.
std::string_view rootOf(std::string_view path, const PathRules& rules = kNativeRules);

// name inside dir: one separator between them, none added after a dir that
// ends in one (a root).
std::string childPath(std::string_view dir, std::string_view name,
                      const PathRules& rules = kNativeRules);

// True when dir is path itself or a directory on path: a leading run of
// path's whole components.
bool isOnPath(std::string_view path, std::string_view dir, const PathRules& rules = kNativeRules);

// The drive letter of path, in upper case ("c:\x" gives 'C'); '\0' when path
// starts with no drive letter or the rules know none.
char driveLetterOf(std::string_view path, const PathRules& rules = kNativeRules);

} // namespace chooser
