// The names Windows reads as one of its devices rather than as a file or a
// directory: "NUL" or "nul.txt" anywhere is the null device, so making a
// directory of that name makes nothing (and under Wine even reports
// success).
#pragma once

#include <string>
#include <string_view>

namespace rtl {

// Whether Windows reads the last component of path (UTF-16) as one of its
// reserved device names: CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9
// (the digit also "¹", "²" or "³"), in any case, with or without an
// extension ("nul.txt", "Com1.tar.gz"). As Windows reads a name, trailing
// separators, dots, spaces and colons of the component do not count
// ("NUL.", "nul :"), nor spaces before the extension ("NUL .txt"); a colon
// not followed by a dot starts a component ("x:NUL"). A device name inside
// the path ("NUL\A") is not the last component.
bool isWindowsDeviceName(std::u16string_view path);

// On Windows, whether the system reads name (8-bit, in the ANSI code page)
// as a device: isWindowsDeviceName of its UTF-16 form. Elsewhere false: the
// names are ordinary ones there.
bool namesDevice(const std::string& name);

} // namespace rtl
