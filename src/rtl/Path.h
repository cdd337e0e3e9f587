// The path separator of the file system the program runs on.
#pragma once

namespace rtl {

#ifdef _WIN32
inline constexpr char PathDelim = '\\';
#else
inline constexpr char PathDelim = '/';
#endif

} // namespace rtl
