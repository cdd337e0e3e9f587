// Every event handler runs through runHandler: what it raises ends it and
// goes to the standard error box of the toolkit in use, and the program
// carries on. The toolkit is a fake one that records the boxes.
#include "FakeToolkit.h"
#include "forms/Dialogs.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing_support::FakeToolkit;

TEST(RunHandlerTest, AnErrorEndsTheHandlerAndIsShown) {
    FakeToolkit toolkit;
    bool finished = false;
    zarkel::runHandler([&] {
        throw std::runtime_error("'abc' is not a valid integer value");
        finished = true;
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(toolkit.errorBoxes, std::vector<std::string>{"'abc' is not a valid integer value"});
}

TEST(RunHandlerTest, AnythingElseRaisedEndsTheHandlerQuietly) {
    FakeToolkit toolkit;
    bool finished = false;
    EXPECT_NO_THROW(zarkel::runHandler([&] {
        throw 42;
        finished = true;
    }));
    EXPECT_FALSE(finished);
    EXPECT_TRUE(toolkit.calls.empty());
}

TEST(RunHandlerTest, AHandlerThatRaisesNothingRunsOnceAndShowsNothing) {
    FakeToolkit toolkit;
    int runs = 0;
    zarkel::runHandler([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(toolkit.calls.empty());
}

// No error may leave a handler, even with no toolkit to show it in.
TEST(RunHandlerTest, WithNoToolkitInUseAnErrorStillEndsThere) {
    bool finished = false;
    EXPECT_NO_THROW(zarkel::runHandler([&] {
        throw std::runtime_error("lost");
        finished = true;
    }));
    EXPECT_FALSE(finished);
}

} // namespace
