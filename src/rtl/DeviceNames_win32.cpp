#include "rtl/DeviceNames.h"

#include <windows.h>

namespace rtl {

bool namesDevice(const std::string& name) {
    if (name.empty())
        return false;
    // The name as the system's own 8-bit calls read it: converted from the
    // ANSI code page, where a double-byte character's second byte may look
    // like a backslash but is no separator.
    const int length = MultiByteToWideChar(CP_ACP, 0, name.data(), int(name.size()), nullptr, 0);
    if (length <= 0)
        return false;
    std::u16string wide(std::size_t(length), u'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), int(name.size()),
                        reinterpret_cast<wchar_t*>(wide.data()), length);
    return isWindowsDeviceName(wide);
}

} // namespace rtl
