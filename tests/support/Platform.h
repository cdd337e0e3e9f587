// What the tests expect differently on Windows and on Linux.
#pragma once

#include "rtl/Path.h"

#include <algorithm>
#include <string>

namespace testing_support {

#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// The value for the system the tests run on.
template <typename T> T PerPlatform(T posix, T windows) {
    return kWindows ? windows : posix;
}

// path with every "/" turned into the system's separator (rtl::PathDelim).
inline std::string Native(std::string path) {
    std::replace(path.begin(), path.end(), '/', rtl::PathDelim);
    return path;
}

// An absolute path written the Linux way as the system writes it: as it is
// on Linux, on drive C: with backslashes on Windows ("/work" is "C:\work").
// For paths that are only compared, never entered.
inline std::string SystemPath(const std::string& posixPath) {
    return kWindows ? "C:" + Native(posixPath) : posixPath;
}

// The root of the drive or file system that holds the absolute path: "/" on
// Linux, "C:\" on Windows.
inline std::string RootOf(const std::string& path) {
    return kWindows ? path.substr(0, 3) : std::string("/");
}

// Windows' error numbers (winerror.h) that the tables use, spelt out so that
// the tables build on every system.
namespace winerror {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kDiskFull = 112;
inline constexpr int kFilenameExcedRange = 206;
inline constexpr int kDirectory = 267;
inline constexpr int kOperationAborted = 995;
inline constexpr int kIoDevice = 1117;
inline constexpr int kNetworkUnreachable = 1231;
inline constexpr int kPrivilegeNotHeld = 1314;
inline constexpr int kCantResolveFilename = 1921;
} // namespace winerror

} // namespace testing_support
