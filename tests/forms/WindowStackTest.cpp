// The program's windows are made in order and freed in the reverse order,
// also when one of them cannot be made.
#include "forms/WindowSet.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> events;

// A window that logs its making and its end; at its end its global must
// already be cleared, so that nothing reaches a window on its way out.
template <int N> struct FakeWindow {
    static FakeWindow* global;

    explicit FakeWindow(void* owner = nullptr) : owner(owner) {
        events.push_back("make " + std::to_string(N));
    }
    ~FakeWindow() {
        events.push_back(global ? "free " + std::to_string(N) + " while reachable"
                                : "free " + std::to_string(N));
    }

    void* owner;
};
template <int N> FakeWindow<N>* FakeWindow<N>::global = nullptr;

struct Unmakeable {
    static Unmakeable* global;
    explicit Unmakeable(void*) {
        events.emplace_back("fail");
        throw std::runtime_error("cannot make the window");
    }
};
Unmakeable* Unmakeable::global = nullptr;

using Main = FakeWindow<1>;
using Dialog = FakeWindow<2>;
using Progress = FakeWindow<3>;

class WindowStackTest : public testing::Test {
protected:
    void SetUp() override { events.clear(); }
    void TearDown() override {
        EXPECT_EQ(Main::global, nullptr);
        EXPECT_EQ(Dialog::global, nullptr);
        EXPECT_EQ(Progress::global, nullptr);
    }
};

TEST_F(WindowStackTest, MakesInOrderAndFreesInReverse) {
    {
        forms::WindowStack stack;
        stack.create(Main::global);
        stack.create(Dialog::global, Main::global);
        stack.create(Progress::global, Main::global);
        ASSERT_NE(Main::global, nullptr);
        EXPECT_EQ(Dialog::global->owner, Main::global);
        EXPECT_EQ(Progress::global->owner, Main::global);
        EXPECT_EQ(events, (std::vector<std::string>{"make 1", "make 2", "make 3"}));
        events.clear();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"free 3", "free 2", "free 1"}));
}

// A holder as the front ends write it, whose last window cannot be made.
struct Holder {
    Holder() {
        m_forms.create(Main::global);
        m_forms.create(Dialog::global, Main::global);
        m_forms.create(Unmakeable::global, Main::global);
    }
    forms::WindowStack m_forms;
};

TEST_F(WindowStackTest, AWindowThatCannotBeMadeFreesThoseMadeBefore) {
    EXPECT_THROW(Holder(), std::runtime_error);
    EXPECT_EQ(Unmakeable::global, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"make 1", "make 2", "fail", "free 2", "free 1"}));
}

} // namespace
