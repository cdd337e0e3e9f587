// GoogleTest's own hook for what a platform provides, for the Windows cross
// build: its compilers use the win32 thread model, whose standard library
// has no std::mutex or std::condition_variable. GoogleTest takes them for
// one class only, Notification, which starts the threads of its own
// thread-safety checks (the Windows build's mutexes are Win32 critical
// sections); these tests start no threads. This Notification waits on a
// flag instead.
#pragma once

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { m_notified.store(true); }

    void WaitForNotification() {
        while (!m_notified.load()) {
        }
    }

private:
    std::atomic<bool> m_notified{false};
};

} // namespace internal
} // namespace testing
