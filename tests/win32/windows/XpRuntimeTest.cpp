// The runtime's GetThreadId as the program answers it for Windows XP: the id
// of the thread behind a handle, read from kernel32 or, as on XP, from ntdll,
// alike.
#include "win32/XpRuntime.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace win32_test {
namespace {

DWORD WINAPI waitForEvent(void* event) {
    WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
    return 0;
}

// A second thread, waiting until the test lets it end.
class WaitingThread {
public:
    WaitingThread()
        : m_event(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          m_thread(CreateThread(nullptr, 0, waitForEvent, m_event, 0, &m_id)) {}
    ~WaitingThread() {
        SetEvent(m_event);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        CloseHandle(m_event);
    }
    WaitingThread(const WaitingThread&) = delete;
    WaitingThread& operator=(const WaitingThread&) = delete;

    HANDLE handle() const { return m_thread; }
    DWORD id() const { return m_id; }
    HANDLE event() const { return m_event; }

private:
    HANDLE m_event;
    DWORD m_id = 0;
    HANDLE m_thread;
};

TEST(XpRuntime, ThreadIdsFromKernel32AndFromNtdllAreTheThreads) {
    WaitingThread other;
    ASSERT_NE(other.handle(), nullptr);
    HANDLE self = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self,
                                0, FALSE, DUPLICATE_SAME_ACCESS));
    const struct {
        const char* what;
        HANDLE handle;
        DWORD id;
    } cases[] = {
        {"this thread's pseudo handle", GetCurrentThread(), GetCurrentThreadId()},
        {"this thread's own handle", self, GetCurrentThreadId()},
        {"another thread", other.handle(), other.id()},
        {"an event: no thread", other.event(), 0},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.what);
        EXPECT_EQ(zarkel::threadIdOf(expected.handle), expected.id);
        EXPECT_EQ(zarkel::threadIdFromNtdll(expected.handle), expected.id);
    }
    EXPECT_NE(other.id(), GetCurrentThreadId());
    CloseHandle(self);
}

} // namespace
} // namespace win32_test
