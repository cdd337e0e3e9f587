// The Win32 front end's tests run in one program, on one thread, as the
// windows do: the application is prepared once before the first test.
#include "win32/Application.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// The error mode the program's start-up left, before the test runner sets
// its own.
UINT g_errorModeAfterStartUp = 0;

TEST(StartUp, LeavesADrivesFailureToTheProgramsOwnBox) {
    EXPECT_NE(g_errorModeAfterStartUp & SEM_FAILCRITICALERRORS, 0u);
}

} // namespace

int main(int argc, char** argv) {
    // Aware of the system's DPI, as Zarkel.exe's manifest declares it: Wine 10,
    // like Windows, tells a program that is not aware of it 96 DPI whatever
    // the prefix's setting, and stretches its windows (at-dpi.sh).
    SetProcessDPIAware();
    testing::InitGoogleTest(&argc, argv);
    // A desktop of the tests' own, on their display, apart from whatever
    // other programs of the same Wine prefix show elsewhere.
    if (HDESK desktop =
            CreateDesktopA("zarkel-win32-tests", nullptr, nullptr, 0, GENERIC_ALL, nullptr)) {
        SetThreadDesktop(desktop);
    }
    SetErrorMode(0);
    zarkel::Initialize(GetModuleHandleA(nullptr));
    g_errorModeAfterStartUp = SetErrorMode(0);
    SetErrorMode(g_errorModeAfterStartUp);
    zarkel::SetTitle("Zarkel");
    return RUN_ALL_TESTS();
}
