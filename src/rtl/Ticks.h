// A millisecond tick for pacing waits.
#pragma once

#include <cstdint>

namespace rtl {

// Milliseconds since an arbitrary fixed start (the system's boot where the
// platform offers it), unsigned 32-bit and wrapping modulo 2^32.
std::uint32_t GetTickCount();

} // namespace rtl
