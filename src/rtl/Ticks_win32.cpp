/*
 * Returns the system's tick; the leading :: prevents endless recursion.
 */
#include "rtl/Ticks.h"

#include <cstdint>
#include <windows.h>

namespace rtl {

std::uint32_t GetTickCount() {
    return ::GetTickCount();
}

} // namespace rtl
