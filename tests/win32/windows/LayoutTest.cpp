// The windows as they stand on screen, read back through the Win32 API from
// the real windows, against the layout tables they were built from.
#include "Win32Support.h"
#include "WindowsFixture.h"
#include "forms/TabOrder.h"
#include "forms/WindowLayout.h"
#include "forms/WindowOperations.h"

#include <commctrl.h>
#include <cstring>
#include <string>
#include <vector>

namespace win32_test {
namespace {

// The rectangle a layout gives a control in its form's client area: its
// scaled bounds moved by the scaled places of its parents.
RECT expectedRect(const forms::WindowLayout& layout, const forms::Control& control,
                  int textHeight) {
    const forms::Bounds bounds = forms::scaleBounds(control.bounds, textHeight);
    RECT rect = {bounds.left, bounds.top, bounds.left + bounds.width, bounds.top + bounds.height};
    for (const forms::Control* parent = layout.find(control.parent); parent;
         parent = layout.find(parent->parent)) {
        const forms::Bounds outer = forms::scaleBounds(parent->bounds, textHeight);
        OffsetRect(&rect, outer.left, outer.top);
    }
    return rect;
}

const char* windowClassOf(forms::ControlClass controlClass) {
    switch (controlClass) {
    case forms::ControlClass::TEdit:
        return "Edit";
    case forms::ControlClass::TButton:
        return "Button";
    case forms::ControlClass::TProgressBar:
        return "msctls_progress32";
    case forms::ControlClass::TDriveComboBox:
        return "ComboBox";
    case forms::ControlClass::TDirectoryListBox:
        return "ListBox";
    default:
        return nullptr; // drawn by the form
    }
}

struct WindowStyleCase {
    const char* name;
    DWORD styles;
    DWORD absentStyles;
    DWORD exStyles;
    DWORD absentExStyles;
};

const WindowStyleCase kWindowStyles[] = {
    {"Form1", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_MAXIMIZEBOX | WS_THICKFRAME | WS_POPUP,
     0, WS_EX_TOPMOST | WS_EX_TOOLWINDOW},
    {"OKRightDlg", WS_POPUP | WS_CAPTION, WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
     WS_EX_TOOLWINDOW, WS_EX_TOPMOST},
    {"Form2", WS_POPUP, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_BORDER, WS_EX_TOPMOST,
     WS_EX_TOOLWINDOW},
};

// Takes the name as the table holds it: a std::string made from it for the
// call would be a temporary, which GCC 14 takes the returned form to refer to
// (-Wdangling-reference).
zarkel::LayoutWindow& windowNamed(const char* name) {
    if (std::strcmp(name, "Form1") == 0) {
        return *Form1;
    }
    if (std::strcmp(name, "OKRightDlg") == 0) {
        return *OKRightDlg;
    }
    return *Form2;
}

TEST_F(WindowsTest, EachWindowHasItsClassCaptionSizeAndStyles) {
    for (const WindowStyleCase& expected : kWindowStyles) {
        SCOPED_TRACE(expected.name);
        const zarkel::LayoutWindow& form = windowNamed(expected.name);
        const forms::WindowLayout& layout = form.layout();
        HWND window = form.Handle();
        EXPECT_EQ(classOf(window), layout.className);
        EXPECT_EQ(textOf(window), layout.caption);

        const int textHeight =
            int(reinterpret_cast<INT_PTR>(GetPropA(window, zarkel::kTextHeightProperty)));
        EXPECT_EQ(textHeight, form.textHeight());
        EXPECT_GT(textHeight, 0);
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, forms::scaleLength(layout.clientWidth, textHeight));
        EXPECT_EQ(client.bottom, forms::scaleLength(layout.clientHeight, textHeight));

        const DWORD style = DWORD(GetWindowLongA(window, GWL_STYLE));
        const DWORD exStyle = DWORD(GetWindowLongA(window, GWL_EXSTYLE));
        EXPECT_EQ(style & expected.styles, expected.styles);
        EXPECT_EQ(style & expected.absentStyles, 0u);
        EXPECT_EQ(exStyle & expected.exStyles, expected.exStyles);
        EXPECT_EQ(exStyle & expected.absentExStyles, 0u);
        // Created hidden: only the program body shows the main window.
        EXPECT_FALSE(IsWindowVisible(window));
    }
}

TEST_F(WindowsTest, EveryControlLiesAtItsScaledBoundsWithItsIdAndClass) {
    for (const WindowStyleCase& expected : kWindowStyles) {
        const zarkel::LayoutWindow& form = windowNamed(expected.name);
        const forms::WindowLayout& layout = form.layout();
        for (std::size_t i = 0; i < layout.controlCount; ++i) {
            const forms::Control& control = layout.controls[i];
            SCOPED_TRACE(std::string(expected.name) + "." + control.name);
            const RECT want = expectedRect(layout, control, form.textHeight());
            HWND window = form.controlWindow(control.name);
            const char* windowClass = windowClassOf(control.controlClass);
            if (!windowClass) {
                // Drawn: found by position, where the table puts it; a label
                // is as large as its text from there.
                EXPECT_EQ(window, nullptr);
                const RECT drawn = form.controlRect(control.name);
                EXPECT_EQ(drawn.left, want.left);
                EXPECT_EQ(drawn.top, want.top);
                if (control.controlClass != forms::ControlClass::TLabel) {
                    EXPECT_TRUE(EqualRect(&drawn, &want));
                }
                continue;
            }
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(classOf(window), windowClass);
            EXPECT_EQ(GetDlgCtrlID(window), zarkel::kFirstControlId + int(i));
            EXPECT_EQ(GetParent(window), form.Handle());
            const RECT got = rectInParent(window);
            EXPECT_EQ(got.left, want.left);
            EXPECT_EQ(got.top, want.top);
            EXPECT_EQ(got.right, want.right);
            EXPECT_EQ(got.bottom, want.bottom);
            if (control.caption && control.controlClass != forms::ControlClass::TEdit) {
                EXPECT_EQ(textOf(window), control.caption);
            }
        }
    }
}

TEST_F(WindowsTest, TabGoesThroughTheKeyboardControlsInTheirOrderAndRoundAgain) {
    for (const WindowStyleCase& expected : kWindowStyles) {
        SCOPED_TRACE(expected.name);
        const zarkel::LayoutWindow& form = windowNamed(expected.name);
        std::vector<std::string> chain;
        for (HWND control : form.focusChain()) {
            chain.push_back(
                form.layout().controls[GetDlgCtrlID(control) - zarkel::kFirstControlId].name);
        }
        std::vector<std::string> expectedChain;
        for (std::size_t index : forms::tabChain(form.layout())) {
            expectedChain.push_back(form.layout().controls[index].name);
        }
        EXPECT_EQ(chain, expectedChain);
        if (chain.empty()) {
            continue;
        }
        // The order the dialog manager follows with Tab is the same.
        HWND control = form.focusChain().front();
        for (std::size_t i = 1; i <= chain.size(); ++i) {
            control = GetNextDlgTabItem(form.Handle(), control, FALSE);
            EXPECT_EQ(control, form.focusChain()[i % chain.size()]);
        }
    }
}

TEST_F(WindowsTest, TheFileControlsAreOwnerDrawnWithTheirTexts) {
    HWND combo = Form1->controlWindow("DriveComboBox1");
    HWND list = Form1->controlWindow("DirectoryListBox1");
    const DWORD comboStyle = DWORD(GetWindowLongA(combo, GWL_STYLE));
    EXPECT_EQ(comboStyle & (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_DROPDOWNLIST),
              DWORD(CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_DROPDOWNLIST));
    const DWORD listStyle = DWORD(GetWindowLongA(list, GWL_STYLE));
    EXPECT_EQ(listStyle & (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS),
              DWORD(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS));
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0),
              forms::scaleLength(16, Form1->textHeight()));
    // The drive of the current directory is chosen.
    const LRESULT chosen = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    ASSERT_GE(chosen, 0);
    char text[256] = {};
    SendMessageA(combo, CB_GETLBTEXT, WPARAM(chosen), reinterpret_cast<LPARAM>(text));
    const std::string directory = zarkel::WindowOperations().directory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(text[0], char(std::tolower(static_cast<unsigned char>(directory[0]))));
    EXPECT_EQ(text[1], ':');
}

TEST_F(WindowsTest, TheMainWindowOpensCentredWithTheFocusOnTheDriveChooser) {
    showMain();
    const RECT outer = shownRect(Form1->Handle());
    // The window is 351 x 234 inside its frame and caption, whose sizes are
    // the system's, and centred on the screen.
    expectClientSize(Form1->Handle(), outer, 351, 234);
    expectCentred(outer);
    HWND combo = Form1->controlWindow("DriveComboBox1");
    EXPECT_TRUE(waitFor([combo] {
        HWND focus = GetFocus();
        return focus == combo || (focus && IsChild(combo, focus));
    }));
}

} // namespace
} // namespace win32_test
