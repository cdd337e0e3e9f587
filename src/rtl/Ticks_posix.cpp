#include "rtl/Ticks.h"

#include <cstdint>
#include <ctime>

namespace rtl {

std::uint32_t GetTickCount() {
    timespec now{};
#ifdef CLOCK_BOOTTIME
    // Counts the time the machine was suspended too, like the tick of the
    // system on which the program began.
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        clock_gettime(CLOCK_MONOTONIC, &now);
#else
    clock_gettime(CLOCK_MONOTONIC, &now);
#endif
    const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                             static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

} // namespace rtl
