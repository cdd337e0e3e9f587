// How paths are spelled on the file system the lists show: the separator and
// the form of a root. The directory list and the drive chooser take these as
// a parameter, so that the rules of either system can be tried on any.
//
//   POSIX:   one root "/", components joined by '/'.
//   Windows: drive roots "C:\" (the letter in either case), network roots
//            "\\server\share\", components joined by '\'; names compare
//            without regard to case.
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
};

inline constexpr PathRules kPosixRules{'/', false};
inline constexpr PathRules kWindowsRules{'\\', true};
// The rules of the system the program runs on.
inline constexpr PathRules kNativeRules{rtl::PathDelim, rtl::PathDelim == '\\'};

// The root that path starts with ("/", "C:\", "\\server\share\"), empty when
// it starts with none.
std::string_view rootOf(std::string_view path, const PathRules& rules = kNativeRules);

// name inside dir: one separator between them, none added after a root.
std::string childPath(std::string_view dir, std::string_view name,
                      const PathRules& rules = kNativeRules);

// True when dir is path itself or a directory on path: a leading run of
// path's whole components.
bool isOnPath(std::string_view path, std::string_view dir, const PathRules& rules = kNativeRules);

// The drive letter of path, in upper case ("c:\x" gives 'C'); '\0' when path
// starts with no drive letter or the rules know none.
char driveLetterOf(std::string_view path, const PathRules& rules = kNativeRules);

} // namespace chooser
