// The message box and the standard error box: their parts, their keys, the
// windows they disable and the one they activate again.
#include "Win32Support.h"
#include "WindowsFixture.h"
#include "creation/Creation.h"
#include "win32/Dialogs.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace win32_test {
namespace {

struct BoxSeen {
    std::string caption;
    std::string text;
    bool hasIcon = false;
    bool iconIsIcon = false;
    bool okIsDefault = false;
    bool mainDisabled = false;
    bool progressDisabled = false;
    RECT outer = {};
    // The client area, and the outer rectangle the system's frame and
    // caption for the box's styles give it.
    RECT client = {};
    RECT framed = {};
    RECT textRect = {};
};

// Reads the box, then presses key on it (or clicks "OK" for 0).
std::function<bool(HWND)> readAndClose(BoxSeen& seen, WPARAM key) {
    return [&seen, key](HWND box) {
        seen.caption = textOf(box);
        HWND text = GetDlgItem(box, zarkel::kBoxTextId);
        seen.text = textOf(text);
        GetWindowRect(text, &seen.textRect);
        HWND icon = GetDlgItem(box, zarkel::kBoxIconId);
        seen.hasIcon = icon != nullptr;
        seen.iconIsIcon = icon && (GetWindowLongA(icon, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        HWND ok = GetDlgItem(box, zarkel::kBoxOkId);
        seen.okIsDefault =
            ok && (GetWindowLongA(ok, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON && textOf(ok) == "OK";
        seen.mainDisabled = !IsWindowEnabled(Form1->Handle());
        seen.progressDisabled = !IsWindowEnabled(Form2->Handle());
        seen.outer = shownRect(box);
        GetClientRect(box, &seen.client);
        seen.framed = seen.client;
        AdjustWindowRectEx(&seen.framed, DWORD(GetWindowLongA(box, GWL_STYLE)), FALSE,
                           DWORD(GetWindowLongA(box, GWL_EXSTYLE)));
        if (key == 0) {
            PostMessageA(ok, BM_CLICK, 0, 0);
        } else {
            pressKey(key);
        }
        return true;
    };
}

class MessageBoxKeys : public WindowsTest, public testing::WithParamInterface<WPARAM> {};

TEST_P(MessageBoxKeys, TheBoxHoldsTheTextAndOkAndDisablesTheOtherWindows) {
    showMain();
    BoxSeen seen;
    whenOpen("TMessageForm", readAndClose(seen, GetParam()));
    zarkel::ShowMessage("Done!");
    ASSERT_TRUE(actionDone());
    EXPECT_EQ(seen.caption, "Zarkel");
    EXPECT_EQ(seen.text, "Done!");
    EXPECT_FALSE(seen.hasIcon);
    EXPECT_TRUE(seen.okIsDefault);
    EXPECT_TRUE(seen.mainDisabled);
    // The box of "Done!" is 99 x 75 inside its frame at 96 DPI, centred on
    // the screen. The runs at 120 and 144 DPI check the rest.
    if (!std::getenv("ZARKEL_EXPECTED_DPI")) {
        EXPECT_EQ(seen.client.right - seen.client.left, 99);
        EXPECT_EQ(seen.client.bottom - seen.client.top, 75);
        EXPECT_EQ(seen.outer.right - seen.outer.left, seen.framed.right - seen.framed.left);
        EXPECT_EQ(seen.outer.bottom - seen.outer.top, seen.framed.bottom - seen.framed.top);
        expectCentred(seen.outer);
    }
    EXPECT_EQ(findThreadWindow("TMessageForm"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(Form1->Handle()));
    // The main window was the active one before.
    EXPECT_TRUE(waitFor([] { return GetActiveWindow() == Form1->Handle(); }));
}

INSTANTIATE_TEST_SUITE_P(Win32, MessageBoxKeys,
                         testing::Values(WPARAM(0), WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)),
                         [](const testing::TestParamInfo<WPARAM>& info) {
                             return info.param == 0           ? std::string("OkClicked")
                                    : info.param == VK_RETURN ? std::string("Enter")
                                                              : std::string("Esc");
                         });

class Boxes : public WindowsTest {};

TEST_F(Boxes, TheProgressWindowIsDisabledWhileABoxIsOpen) {
    showMain();
    Form2->Show();
    BoxSeen seen;
    whenOpen("TMessageForm", readAndClose(seen, VK_RETURN));
    zarkel::ShowMessage("Done!");
    ASSERT_TRUE(actionDone());
    EXPECT_TRUE(seen.mainDisabled);
    EXPECT_TRUE(seen.progressDisabled);
    EXPECT_TRUE(IsWindowEnabled(Form1->Handle()));
    EXPECT_TRUE(IsWindowEnabled(Form2->Handle()));
}

TEST_F(Boxes, ALongTextWrapsWithinHalfTheScreen) {
    // The suite also runs this at 120 and 144 DPI, where Wine may give the
    // screen another size than the display's.
    const int half = GetSystemMetrics(SM_CXSCREEN) / 2;
    for (const std::string& text : {std::string(400, 'W'), [] {
                                        std::string words;
                                        for (int i = 0; i < 80; ++i) {
                                            words += "directory ";
                                        }
                                        return words;
                                    }()}) {
        BoxSeen seen;
        whenOpen("TMessageForm", readAndClose(seen, VK_RETURN));
        zarkel::ShowMessage(text);
        ASSERT_TRUE(actionDone());
        EXPECT_EQ(seen.text, text);
        EXPECT_LE(seen.textRect.right - seen.textRect.left, half);
        // More than one line.
        EXPECT_GT(seen.textRect.bottom - seen.textRect.top, 2 * Form1->textHeight());
    }
}

TEST_F(Boxes, TheErrorBoxAddsTheFullStopAndShowsTheErrorIcon) {
    showMain();
    BoxSeen seen;
    whenOpen("TErrorBox", readAndClose(seen, VK_RETURN));
    zarkel::showErrorBox("'x' is not a valid integer value");
    ASSERT_TRUE(actionDone());
    EXPECT_EQ(seen.caption, "Zarkel");
    EXPECT_EQ(seen.text, "'x' is not a valid integer value.");
    EXPECT_TRUE(seen.iconIsIcon);
    EXPECT_TRUE(seen.okIsDefault);
    EXPECT_TRUE(seen.mainDisabled);
    EXPECT_TRUE(waitFor([] { return GetActiveWindow() == Form1->Handle(); }));
}

TEST_F(Boxes, AConversionErrorInStartIsShownInTheErrorBoxAndNothingIsCleared) {
    showMain();
    typeRange("7 ", "9");
    BoxSeen seen;
    whenOpen("TErrorBox", readAndClose(seen, 0));
    clickStart();
    ASSERT_TRUE(waitFor([] { return actionDone(); }));
    ASSERT_TRUE(waitFor([] { return findThreadWindow("TErrorBox") == nullptr; }));
    EXPECT_EQ(seen.text, "'7 ' is not a valid integer value.");
    EXPECT_EQ(textOf(Form1->Edit2), "7 ");
    EXPECT_EQ(textOf(Form1->Edit3), "9");
    EXPECT_FALSE(IsWindowVisible(Form2->Handle()));
}

// Twenty thousand digits in "From": the error box stays inside the work
// area, frame and all, with OK where the pointer reaches it, and its text
// control keeps the whole text for screen readers. The suite runs this again
// on displays of 640x480 and 1280x1024 (CMakeLists.txt).
TEST_F(Boxes, AHugeNumberInFromGivesABoxInsideTheWorkArea) {
    // The size the run asked for, when it asked for one.
    if (const char* expected = std::getenv("ZARKEL_EXPECTED_SCREEN"); expected && *expected) {
        ASSERT_EQ(screenSize(), expected);
    }
    showMain();
    const std::string digits(20000, '9');
    typeRange(digits.c_str(), "9");
    RECT outer = {};
    RECT ok = {};
    bool okUnderPointer = false;
    std::string text;
    whenOpen("TErrorBox", [&](HWND box) {
        outer = shownRect(box);
        HWND button = GetDlgItem(box, zarkel::kBoxOkId);
        GetWindowRect(button, &ok);
        okUnderPointer = WindowFromPoint(centre(ok)) == button;
        text = textOf(GetDlgItem(box, zarkel::kBoxTextId));
        postClick(button, POINT{(ok.right - ok.left) / 2, (ok.bottom - ok.top) / 2});
        return true;
    });
    clickStart();
    ASSERT_TRUE(waitFor([] { return actionDone(); }));
    ASSERT_TRUE(waitFor([] { return findThreadWindow("TErrorBox") == nullptr; }));
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const std::string where = "box " + std::to_string(outer.left) + "," +
                              std::to_string(outer.top) + " to " + std::to_string(outer.right) +
                              "," + std::to_string(outer.bottom) + ", work area " +
                              std::to_string(work.right) + "x" + std::to_string(work.bottom);
    EXPECT_TRUE(outer.left >= work.left && outer.top >= work.top && outer.right <= work.right &&
                outer.bottom <= work.bottom)
        << where;
    EXPECT_TRUE(ok.top >= work.top && ok.bottom <= work.bottom) << where;
    EXPECT_TRUE(okUnderPointer) << where;
    EXPECT_EQ(text, "'" + digits + "' is not a valid integer value.");
}

// Where a box's text control leaves ink: its text drawn as the control
// draws it (its font, its rectangle's width for the line breaks, the same
// DrawText flags) but unclipped, on a white bitmap larger than the control.
struct Ink {
    int controlWidth = 0;
    int controlHeight = 0;
    int right = 0;  // one past the rightmost column with ink
    int bottom = 0; // one past the lowest row with ink
    int dpi = 0;
};

Ink inkOf(HWND control) {
    Ink ink;
    RECT client = {};
    GetClientRect(control, &client);
    ink.controlWidth = client.right;
    ink.controlHeight = client.bottom;
    const std::string text = textOf(control);
    const int width = client.right + 200;
    const int height = client.bottom + 200;
    HDC screen = GetDC(nullptr);
    ink.dpi = GetDeviceCaps(screen, LOGPIXELSX);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT box = client;
    DrawTextA(dc, text.c_str(), int(text.size()), &box,
              DT_LEFT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS | DT_NOCLIP);
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF) {
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
        }
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return ink;
}

// Every text the program shows in a box, at the screen's DPI: the suite runs
// at 96 DPI, and its box tests again at 120 and 144 DPI in a Wine prefix of
// their own (ctest's win32_windows_dpi).
TEST_F(Boxes, EveryBoxTextIsDrawnWholeInsideItsControl) {
    if (const char* expected = std::getenv("ZARKEL_EXPECTED_DPI")) {
        HDC screen = GetDC(nullptr);
        ASSERT_EQ(GetDeviceCaps(screen, LOGPIXELSX), std::atoi(expected));
        ReleaseDC(nullptr, screen);
    }
    showMain();
    const std::vector<std::string> messages = {
        creation::kMsgToTooSmall,     creation::kMsgToNotAboveFrom, creation::kMsgBatchNameExists,
        creation::kMsgCouldNotCreate, creation::kMsgDone,           creation::kMsgNewNameExists,
        creation::kMsgUnexpectedError};
    const std::vector<std::string> errors = {"'x' is not a valid integer value",
                                             "'7 ' is not a valid integer value"};
    for (bool error : {false, true}) {
        for (const std::string& text : error ? errors : messages) {
            Ink ink;
            std::string shown;
            whenOpen(error ? "TErrorBox" : "TMessageForm", [&](HWND box) {
                HWND control = GetDlgItem(box, zarkel::kBoxTextId);
                shown = textOf(control);
                ink = inkOf(control);
                pressKey(VK_RETURN);
                return true;
            });
            if (error) {
                zarkel::showErrorBox(text);
            } else {
                zarkel::ShowMessage(text);
            }
            ASSERT_TRUE(actionDone());
            SCOPED_TRACE(shown + " at " + std::to_string(ink.dpi) + " DPI");
            EXPECT_EQ(shown, error ? text + "." : text);
            EXPECT_GT(ink.right, 0);
            EXPECT_LE(ink.right, ink.controlWidth);
            EXPECT_LE(ink.bottom, ink.controlHeight);
        }
    }
}

} // namespace
} // namespace win32_test
