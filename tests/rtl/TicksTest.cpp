#include "rtl/Ticks.h"

#include "Platform.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

// The tick is read as the program reads it: the milliseconds from one
// reading to a later one are the later minus the earlier, modulo 2^32.
TEST(GetTickCount, CountsMillisecondsForwardLikeTheSteadyClock) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    const Clock::time_point steadyStart = Clock::now();
    const std::uint32_t start = rtl::GetTickCount();
    std::uint32_t elapsed = 0;
    // Read it until 50 ms have passed on it, never allowing a step back.
    while (elapsed < 50 && Clock::now() < deadline) {
        const std::uint32_t now = std::uint32_t(rtl::GetTickCount() - start);
        ASSERT_GE(now, elapsed);
        elapsed = now;
    }
    const auto steadyElapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - steadyStart).count();
    ASSERT_GE(elapsed, 50u) << "the tick did not advance";
    // The steady clock saw as long, give or take the truncation of both
    // ends: Windows' tick moves in steps of the system timer (about 15.6 ms),
    // Linux's every millisecond.
    const int slack = testing_support::PerPlatform(2, 16);
    EXPECT_GE(steadyElapsed, 50 - slack);
    EXPECT_LE(elapsed, steadyElapsed + slack);
}

} // namespace
