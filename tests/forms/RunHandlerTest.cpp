// Every event handler runs through runHandler: what it raises ends it and
// goes to the standard error box, and the program carries on. The box is
// this test's own: it records what it was given.
#include "forms/Dialogs.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> shown;

} // namespace

void zarkel::HandleException(const std::exception& error) {
    shown.emplace_back(error.what());
}

namespace {

class RunHandlerTest : public testing::Test {
protected:
    void SetUp() override { shown.clear(); }
};

TEST_F(RunHandlerTest, AnErrorEndsTheHandlerAndIsShown) {
    bool finished = false;
    zarkel::runHandler([&] {
        throw std::runtime_error("'abc' is not a valid integer value");
        finished = true;
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(shown, std::vector<std::string>{"'abc' is not a valid integer value"});
}

TEST_F(RunHandlerTest, AnythingElseRaisedEndsTheHandlerQuietly) {
    bool finished = false;
    EXPECT_NO_THROW(zarkel::runHandler([&] {
        throw 42;
        finished = true;
    }));
    EXPECT_FALSE(finished);
    EXPECT_TRUE(shown.empty());
}

TEST_F(RunHandlerTest, AHandlerThatRaisesNothingRunsOnceAndShowsNothing) {
    int runs = 0;
    zarkel::runHandler([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(shown.empty());
}

} // namespace
