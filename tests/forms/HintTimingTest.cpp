// When a hint comes up and goes: the rests, the hide pause, what ends it, and
// the short rest while another hint was just showing.
#include "forms/HintTiming.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using forms::HintHistory;
using forms::HintTiming;
using State = HintTiming::State;

// Brings a hint up at time now: the pointer enters and rests.
void bringUp(HintTiming& timing, std::uint32_t now) {
    ASSERT_GT(timing.entered(now), 0);
    ASSERT_TRUE(timing.rested(true));
    ASSERT_TRUE(timing.showing());
}

TEST(HintTiming, ComesAfterTheFirstRestAndGoesWhenItsTimeIsUp) {
    HintHistory history;
    HintTiming timing(history);
    EXPECT_EQ(timing.entered(1000), forms::kHintPause);
    // Each move starts the rest again.
    EXPECT_EQ(timing.moved(1200), forms::kHintPause);
    EXPECT_TRUE(timing.rested(true));
    EXPECT_TRUE(timing.showing());
    // Moves on the hint leave it be.
    EXPECT_EQ(timing.moved(1800), 0);
    EXPECT_TRUE(timing.timeUp(1700 + forms::kHintHidePause));
    EXPECT_EQ(timing.state(), State::Done);
    // Gone by itself: no rest starts until the pointer enters again.
    EXPECT_EQ(timing.moved(5000), 0);
    EXPECT_FALSE(timing.rested(true));
    EXPECT_EQ(timing.entered(6000), forms::kHintPause);
}

// Leaving, a click and a key press all end it the same way: hidden, and the
// next move starts the rest again.
TEST(HintTiming, GoesOnCancelAndComesAgainAfterTheNextRest) {
    HintHistory history;
    HintTiming timing(history);
    bringUp(timing, 1000);
    EXPECT_TRUE(timing.cancel(1100));
    EXPECT_EQ(timing.state(), State::Idle);
    EXPECT_FALSE(timing.cancel(1101)); // nothing left to hide
    EXPECT_EQ(timing.moved(2000), forms::kHintPause);

    // Cancelled during the rest: the hint does not come.
    EXPECT_FALSE(timing.cancel(2100));
    EXPECT_FALSE(timing.rested(true));
    EXPECT_FALSE(timing.showing());
}

// The window hidden or the program inactive when the rest ends: no hint,
// and the next move starts the rest again.
TEST(HintTiming, ShowsNothingWhenItCannotAndRestsAgain) {
    HintHistory history;
    HintTiming timing(history);
    timing.entered(1000);
    EXPECT_FALSE(timing.rested(false));
    EXPECT_FALSE(timing.showing());
    EXPECT_EQ(timing.moved(1600), forms::kHintPause);
    EXPECT_TRUE(timing.rested(true));
}

struct AfterCase {
    const char* tag;
    std::uint32_t gone;
    std::uint32_t entered;
    int pause;
};

// The row's name, in place of its bytes in the test's name.
void PrintTo(const AfterCase& row, std::ostream* out) {
    *out << row.tag;
}

class HintAfterAnother : public testing::TestWithParam<AfterCase> {};

// The short rest while another control's hint is on screen or went less than
// 250 ms ago, across the tick's wrap too.
TEST_P(HintAfterAnother, RestsShortOnlyJustAfter) {
    const AfterCase& c = GetParam();
    HintHistory history;
    HintTiming first(history);
    HintTiming second(history);
    bringUp(first, c.gone - 700);
    EXPECT_EQ(second.entered(c.gone - 1), forms::kHintShortPause) << "while it shows";
    second.cancel(c.gone - 1);
    first.cancel(c.gone);
    EXPECT_EQ(second.entered(c.entered), c.pause);
}

INSTANTIATE_TEST_SUITE_P(
    Hints, HintAfterAnother,
    testing::Values(AfterCase{"AtOnce", 10000, 10000, forms::kHintShortPause},
                    AfterCase{"JustInside", 10000, 10249, forms::kHintShortPause},
                    AfterCase{"AtTheEdge", 10000, 10250, forms::kHintPause},
                    AfterCase{"AcrossTheWrap", 0xFFFFFF80u, 0x00000010u, forms::kHintShortPause},
                    AfterCase{"LongAfterAcrossTheWrap", 0xFFFFFF00u, 0x00000100u,
                              forms::kHintPause}),
    [](const testing::TestParamInfo<AfterCase>& info) { return std::string(info.param.tag); });

// Shortly after the tick starts, with no hint ever shown: the first rest.
TEST(HintAfterAnother, NoneBeforeTheFirstHint) {
    HintHistory history;
    HintTiming timing(history);
    EXPECT_EQ(timing.entered(100), forms::kHintPause);
}

} // namespace
