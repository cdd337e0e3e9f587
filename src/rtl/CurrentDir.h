// The process's current directory.
#pragma once

#include <string>

namespace rtl {

// The current directory: absolute, no trailing separator except at a root.
// Empty when it can no longer be named (it has been removed).
std::string GetCurrentDir();

// Makes dir the current directory; raises EInOutError with the error number
// that chooses the message (IoErrors.h) when it cannot be entered.
void ChDir(const std::string& dir);

} // namespace rtl
