#include "rtl/DeviceNames.h"

namespace rtl {

bool namesDevice(const std::string&) {
    // "NUL" and "con.txt" are names like any other here.
    return false;
}

} // namespace rtl
