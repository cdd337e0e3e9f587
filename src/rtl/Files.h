// Existence test and creation of one directory. Neither raises: false is the
// only sign of failure.
#pragma once

#include <string>

namespace rtl {

// True only when the attributes of name can be read and the directory
// attribute is set; an existing file answers false, an empty name false.
// A relative name is resolved against the current directory.
bool DirectoryExists(const std::string& name);

// Makes exactly the one directory dir, with the default permissions; true
// when it was made, false for any failure (exists, parent missing, name
// refused, access denied).
bool CreateDir(const std::string& dir);

} // namespace rtl
