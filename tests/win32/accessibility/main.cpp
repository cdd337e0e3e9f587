// The front end's accessibility tests run in one program, on one thread, as
// the windows do, on a desktop of their own: the application is prepared
// once before the first test.
#include "AccessibleTree.h"
#include "win32/Application.h"

#include <gtest/gtest.h>
#include <windows.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int onOwnDesktop = accessible_tree::runOnOwnDesktop("zarkel-accessibility-tests");
    if (onOwnDesktop >= 0) {
        return onOwnDesktop;
    }
    zarkel::Initialize(GetModuleHandleA(nullptr));
    zarkel::SetTitle("Zarkel");
    return RUN_ALL_TESTS();
}
