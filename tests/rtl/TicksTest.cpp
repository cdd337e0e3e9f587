#include "rtl/Ticks.h"

#include "Platform.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

std::int64_t signedDifference(std::uint32_t later, std::uint32_t earlier) {
    const std::uint32_t difference = later - earlier;
    return difference <= 0x7FFFFFFFu ? std::int64_t{difference}
                                     : std::int64_t{difference} - (std::int64_t{1} << 32);
}

TEST(GetTickCount, CountsMillisecondsForwardLikeTheSteadyClock) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    const Clock::time_point steadyStart = Clock::now();
    const std::uint32_t start = rtl::GetTickCount();
    std::uint32_t previous = start;
    std::uint32_t now = start;
    // Read it until 50 ms have passed on it, never allowing a step back.
    while (signedDifference(now, start) < 50 && Clock::now() < deadline) {
        now = rtl::GetTickCount();
        ASSERT_GE(signedDifference(now, previous), 0);
        previous = now;
    }
    const auto steadyElapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - steadyStart).count();
    ASSERT_GE(signedDifference(now, start), 50) << "the tick did not advance";
    // The steady clock saw as long, give or take the truncation of both
    // ends: Windows' tick moves in steps of the system timer (about 15.6 ms),
    // Linux's every millisecond.
    const int slack = testing_support::PerPlatform(2, 16);
    EXPECT_GE(steadyElapsed, 50 - slack);
    EXPECT_LE(signedDifference(now, start), steadyElapsed + slack);
}

} // namespace
