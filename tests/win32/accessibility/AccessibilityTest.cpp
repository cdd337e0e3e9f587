// What a screen reader reads of the windows: the MSAA tree read with
// AccessibleObjectFromWindow and AccessibleChildren, the names, roles,
// states and values of every control of the three windows and of both
// boxes, and the speed buttons pressed through accDoDefaultAction.
#include "AccessibleTree.h"
#include "Win32Support.h"
#include "WindowsFixture.h"
#include "win32/Dialogs.h"

#include <filesystem>
#include <memory>
#include <oleacc.h>
#include <set>
#include <string>
#include <vector>

namespace win32_test {
namespace {

using namespace accessible_tree;

// What a control reads as.
struct Expected {
    // "" here asks for a successful read with no text, since a failed read gives "<no object>".
    // The pointer must not be null, because it is appended to the trace text below.
    const char* name;
    LONG role;
    // "" also matches a read that fails, as descriptionOf and defaultActionOf give an empty text
    // for both cases.
    const char* description;
    const char* defaultAction;
};

// Compares the children one to one and in order, so a control added to or moved in a window needs
// the same change in the list passed here. A failed ASSERT leaves this helper, not the test that
// called it.
void expectChildren(HWND window, const std::vector<Expected>& expected) {
    const Element client = clientOf(window);
    ASSERT_TRUE(client.object);
    const std::vector<Element> children = childrenOf(client);
    // Must stop here on a difference, as the loop indexes both lists by the same i.
    ASSERT_EQ(children.size(), expected.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Counts from 1 as MSAA child ids do: i = 0 with "Start!" is traced as "child 1 Start!".
        SCOPED_TRACE("child " + std::to_string(i + 1) + " " + expected[i].name);
        EXPECT_EQ(nameOf(children[i]), expected[i].name);
        EXPECT_EQ(roleOf(children[i]), expected[i].role);
        EXPECT_EQ(descriptionOf(children[i]), expected[i].description);
        EXPECT_EQ(defaultActionOf(children[i]), expected[i].defaultAction);
    }
}

// Puts COM around the life of the three windows and fills the folder with two known directories.
// Elements that a test body holds as locals are released when the body ends, which is before
// TearDown closes COM.
class AccessibilityTest : public WindowsTest {
protected:
    // Called by WindowsTest::SetUp before the main window is built, so the directory list finds
    // both folders when it first reads. Tests rely on "beta" being the last line.
    void prepareFolder(const testing_support::TempDir& dir) override {
        dir.makeDir("alpha");
        dir.makeDir("beta");
    }
    void SetUp() override {
        // Comes before the windows are made, and CoUninitialize comes after they are gone, so that
        // accessible objects live wholly inside the apartment.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        WindowsTest::SetUp();
    }
    void TearDown() override {
        WindowsTest::TearDown();
        CoUninitialize();
    }

    // Looks the button up afresh in the main window's client object. An unknown name records a
    // failure and gives an element with no object, so callers must pass a name the window has
    // before they use the object.
    Element speedButton(const char* name) {
        const Element client = clientOf(Form1->Handle());
        return childNamed(client, name);
    }
};

// The list follows the order of the layout. Two children read as "Base Name", the grouping and
// then its field, so childNamed with that name would return the grouping.
TEST_F(AccessibilityTest, TheMainWindowListsEveryControlWithItsNameAndRole) {
    showMain();
    const Element client = clientOf(Form1->Handle());
    EXPECT_EQ(nameOf(client), "Zarkel");
    EXPECT_EQ(roleOf(client), ROLE_SYSTEM_CLIENT);
    expectChildren(Form1->Handle(),
                   {
                       {"Start!", ROLE_SYSTEM_PUSHBUTTON, "", "Press"},
                       {"- EXIT -", ROLE_SYSTEM_PUSHBUTTON, "", "Press"},
                       {"Base directory", ROLE_SYSTEM_GROUPING, "", ""},
                       {"NEW...", ROLE_SYSTEM_PUSHBUTTON, "", "Press"},
                       {"Drive", ROLE_SYSTEM_COMBOBOX, "Drive", "Open"},
                       {"Directories", ROLE_SYSTEM_LIST, "", ""},
                       {"Base Name", ROLE_SYSTEM_GROUPING, "", ""},
                       {"Base Name", ROLE_SYSTEM_TEXT, "", ""},
                       {"Range", ROLE_SYSTEM_GROUPING, "", ""},
                       {"From:", ROLE_SYSTEM_STATICTEXT, "", ""},
                       {"To:", ROLE_SYSTEM_STATICTEXT, "", ""},
                       {"From", ROLE_SYSTEM_TEXT, "", ""},
                       {"To", ROLE_SYSTEM_TEXT, "", ""},
                       {"", ROLE_SYSTEM_GROUPING, "", ""},
                       {forms::kMakerAddress, ROLE_SYSTEM_LINK, "Click here!", "Jump"},
                   });
}

// What the screen reader finds under the pointer.
Element elementAt(HWND window, POINT clientPoint) {
    // AccessibleObjectFromPoint takes screen coordinates, while the tests think in the window's
    // client coordinates.
    POINT screen = clientPoint;
    ClientToScreen(window, &screen);
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    EXPECT_EQ(AccessibleObjectFromPoint(screen, &object, &child), S_OK);
    // A simple child comes back as a VT_I4 id beside its parent's object. Another variant type
    // becomes -1, which equals neither CHILDID_SELF (0) nor a position in the layout counted from
    // 1.
    const LONG id = child.vt == VT_I4 ? child.lVal : -1;
    VariantClear(&child);
    // The reference that AccessibleObjectFromPoint returned passes to the element, which releases
    // it with its last copy.
    return Element{own(object), id};
}

// Hit-tests the middle of controls that are expected to be simple children of the main window,
// then checks that id, name and rectangle all belong to the same layout entry.
TEST_F(AccessibilityTest, WhatLiesUnderThePointerIsTheControlDrawnThere) {
    showMain();
    for (const char* name : {"SpeedButton2", "SpeedButton3", "SpeedButton1", "Label3", "Label1"}) {
        SCOPED_TRACE(name);
        const RECT rect = Form1->controlRect(name);
        const Element found = elementAt(Form1->Handle(), centre(rect));
        const forms::Control* control = forms::mainWindowLayout.find(name);
        ASSERT_TRUE(control);
        // Child ids are the place in the layout plus one, because 0 is CHILDID_SELF: the first
        // control has offset 0 and id 1.
        EXPECT_EQ(found.id, LONG(control - forms::mainWindowLayout.begin()) + 1);
        // A control without an accessible name of its own reads as its caption.
        EXPECT_EQ(nameOf(found),
                  control->accessibleName ? control->accessibleName : control->caption);
        LONG left = 0, top = 0, width = 0, height = 0;
        // accLocation answers in screen coordinates, so the corner of the control's rectangle is
        // converted below before the two are compared. Width and height need no conversion.
        ASSERT_EQ(found.object->accLocation(&left, &top, &width, &height, idOf(found)), S_OK);
        POINT origin = {rect.left, rect.top};
        ClientToScreen(Form1->Handle(), &origin);
        EXPECT_EQ(left, origin.x);
        EXPECT_EQ(top, origin.y);
        EXPECT_EQ(width, rect.right - rect.left);
        EXPECT_EQ(height, rect.bottom - rect.top);
    }
    // A field is the field's own object.
    HWND to = Form1->Edit3;
    // The point is near the top left corner of the field's own client area, as elementAt converts
    // it from the window it is given.
    const Element field = elementAt(to, centre(RECT{0, 0, 10, 10}));
    EXPECT_EQ(nameOf(field), "To");
    EXPECT_EQ(roleOf(field), ROLE_SYSTEM_TEXT);
}

// Covers both ways to a field: as a child of the main window and from the field's own window
// handle.
TEST_F(AccessibilityTest, TheFieldsGiveWhatIsTypedAsTheirValueAndTheFocusedOneIsFocused) {
    showMain();
    SetWindowTextA(Form1->Edit2, "12");
    SetFocus(Form1->Edit2);
    // The name is matched whole, so this finds the field "From" and not the label "From:".
    const Element from = childNamed(clientOf(Form1->Handle()), "From");
    EXPECT_EQ(valueOf(from), "12");
    // The state is a set of bits, so each flag is tested by its mask rather than by comparing the
    // whole value.
    EXPECT_TRUE(stateOf(from) & STATE_SYSTEM_FOCUSED);
    EXPECT_TRUE(stateOf(from) & STATE_SYSTEM_FOCUSABLE);
    // The field's own window answers with the same object as the tree.
    const Element field = clientOf(Form1->Edit2);
    EXPECT_EQ(nameOf(field), "From");
    EXPECT_EQ(roleOf(field), ROLE_SYSTEM_TEXT);
}

// Checks the lines against the list's own model, row by row, then follows one line from
// highlighted to opened. The open line is marked by the expanded state and the highlighted one by
// the selected state, so the two can be on different rows.
TEST_F(AccessibilityTest, TheDirectoryListGivesItsLinesWithTheOpenAndTheHighlightedOne) {
    showMain();
    HWND list = Form1->controlWindow("DirectoryListBox1");
    const Element directories = childNamed(clientOf(Form1->Handle()), "Directories");
    const std::vector<Element> lines = childrenOf(directories);
    const chooser::DirectoryLines& shown = Form1->DirectoryListBox1->lines();
    ASSERT_EQ(lines.size(), shown.size());
    const int open = shown.openRow();
    // A negative row would mean that no line is open, and the row is used as an index further
    // down.
    ASSERT_GE(open, 0);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        SCOPED_TRACE("line " + std::to_string(row));
        EXPECT_EQ(nameOf(lines[row]), std::string(shown.text(row)));
        EXPECT_EQ(roleOf(lines[row]), ROLE_SYSTEM_LISTITEM);
        // Holds for one row exactly: the open line must be expanded and the others must not be.
        EXPECT_EQ(bool(stateOf(lines[row]) & STATE_SYSTEM_EXPANDED), int(row) == open);
    }
    EXPECT_EQ(nameOf(lines.back()), "beta");
    // The open line carries the last part of the temporary folder's path, as that folder is the
    // current directory when the window is made.
    EXPECT_EQ(nameOf(lines[std::size_t(open)]), m_dir.path().filename().string());

    // A single click only highlights: the highlighted line is selected, the
    // open one stays open.
    SendMessageA(list, LB_SETCURSEL, WPARAM(lines.size() - 1), 0);
    // The elements were read before the highlight moved; asking them again gives the present
    // state, so the list need not be read a second time.
    EXPECT_TRUE(stateOf(lines.back()) & STATE_SYSTEM_SELECTED);
    EXPECT_FALSE(stateOf(lines[std::size_t(open)]) & STATE_SYSTEM_SELECTED);
    EXPECT_TRUE(stateOf(lines[std::size_t(open)]) & STATE_SYSTEM_EXPANDED);

    // Its default action opens the line.
    EXPECT_EQ(defaultActionOf(lines.back()), "Open");
    EXPECT_EQ(lines.back().object->accDoDefaultAction(idOf(lines.back())), S_OK);
    const std::string beta = (m_dir.path() / "beta").string();
    // The directory is polled instead of read at once, so the test does not depend on the change
    // being finished when the action returns.
    EXPECT_TRUE(waitFor([&] { return Form1->DirectoryListBox1->Directory() == beta; }));
}

// Takes the combo box itself as the reference: count, texts and selection come from its messages
// and are compared with what the tree reports.
TEST_F(AccessibilityTest, TheDriveChooserGivesItsDrivesAndTheChosenOne) {
    showMain();
    HWND combo = Form1->controlWindow("DriveComboBox1");
    const Element drive = childNamed(clientOf(Form1->Handle()), "Drive");
    const std::vector<Element> drives = childrenOf(drive);
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    ASSERT_EQ(LRESULT(drives.size()), count);
    ASSERT_GT(count, 0);
    const LRESULT chosen = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is chosen; the loop would then find no
    // chosen item and skip the value check.
    ASSERT_GE(chosen, 0);
    for (LRESULT item = 0; item < count; ++item) {
        char text[MAX_PATH] = {};
        // CB_GETLBTEXT copies the item and its terminator with no length limit, so the buffer has
        // to be large enough for the longest item.
        SendMessageA(combo, CB_GETLBTEXT, WPARAM(item), reinterpret_cast<LPARAM>(text));
        const Element& element = drives[std::size_t(item)];
        EXPECT_EQ(nameOf(element), text);
        EXPECT_EQ(roleOf(element), ROLE_SYSTEM_LISTITEM);
        EXPECT_EQ(bool(stateOf(element) & STATE_SYSTEM_SELECTED), item == chosen);
        // The chooser's own value is the text of the chosen drive, so it is compared once, at that
        // item.
        if (item == chosen) {
            EXPECT_EQ(valueOf(drive), text);
        }
    }
    EXPECT_TRUE(stateOf(drive) & STATE_SYSTEM_COLLAPSED);
}

// The bar's element is fetched once and asked again after each change, which shows that its value
// follows the position: 42 reads as "42%".
TEST_F(AccessibilityTest, TheProgressWindowGivesItsLabelAndTheBarsValue) {
    Form2->Show();
    expectChildren(Form2->Handle(), {
                                        {"", ROLE_SYSTEM_GRAPHIC, "", ""},
                                        {"", ROLE_SYSTEM_GRAPHIC, "", ""},
                                        {"", ROLE_SYSTEM_GRAPHIC, "", ""},
                                        {"Working.....", ROLE_SYSTEM_STATICTEXT, "", ""},
                                        {"Progress", ROLE_SYSTEM_PROGRESSBAR, "", ""},
                                    });
    const Element bar = childNamed(clientOf(Form2->Handle()), "Progress");
    EXPECT_EQ(valueOf(bar), "0%");
    Form2->SetPosition(42);
    EXPECT_EQ(valueOf(bar), "42%");
    // Puts the bar back to its starting position before the window is closed.
    Form2->SetPosition(0);
    Form2->Close();
}

// Drives the whole exchange through accDoDefaultAction. The callback for the open dialog is set up
// before "NEW..." is pressed, since it has to read the dialog and close it while the main window
// is held.
TEST_F(AccessibilityTest, TheDialogGivesItsFieldAndButtonsAndPressesThem) {
    showMain();
    typeNewName("");
    bool seen = false;
    whenOpen("TOKRightDlg", [&seen](HWND dialog) {
        expectChildren(dialog, {
                                   {"", ROLE_SYSTEM_GRAPHIC, "", ""},
                                   {"OK", ROLE_SYSTEM_PUSHBUTTON, "", "Press"},
                                   {"Cancel", ROLE_SYSTEM_PUSHBUTTON, "", "Press"},
                                   {"New directory name", ROLE_SYSTEM_TEXT, "", ""},
                               });
        const Element client = clientOf(dialog);
        const Element ok = childNamed(client, "OK");
        EXPECT_TRUE(stateOf(ok) & STATE_SYSTEM_DEFAULT);
        // The main window is disabled meanwhile: its buttons cannot be
        // pressed.
        const Element start = childNamed(clientOf(Form1->Handle()), "Start!");
        // Both signs of refusal are checked: the state a reader sees beforehand and the E_FAIL it
        // gets when it presses anyway.
        EXPECT_TRUE(stateOf(start) & STATE_SYSTEM_UNAVAILABLE);
        EXPECT_EQ(start.object->accDoDefaultAction(idOf(start)), E_FAIL);
        const Element cancel = childNamed(client, "Cancel");
        EXPECT_EQ(cancel.object->accDoDefaultAction(idOf(cancel)), S_OK);
        // Set as the last step, so the test can tell that the callback ran through and was not
        // skipped.
        seen = true;
        return true;
    });
    // "NEW..." pressed through its default action opens the dialog; "Cancel"
    // pressed the same way closes it and nothing is made.
    const Element create = speedButton("NEW...");
    EXPECT_EQ(create.object->accDoDefaultAction(idOf(create)), S_OK);
    ASSERT_TRUE(waitFor([] { return actionDone(); }));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(waitFor([] { return !OKRightDlg->Visible(); }));
    // The same two folders as prepareFolder made: cancelling added nothing.
    EXPECT_EQ(m_dir.entries(), (std::set<std::string>{"alpha/", "beta/"}));
}

// An empty From with To 3 makes Dir1, Dir2 and Dir3. The box that ends the batch is read and
// closed in the callback, which is registered before "Start!" is pressed.
TEST_F(AccessibilityTest, StartPressedThroughItsDefaultActionRunsABatch) {
    showMain();
    typeBaseName("Dir");
    typeRange("", "3");
    std::string message;
    whenOpen(
        "TMessageForm",
        [&message](HWND box) {
            // The box reads as its text and its one button.
            const Element client = clientOf(box);
            EXPECT_EQ(nameOf(client), "Zarkel");
            EXPECT_EQ(roleOf(client), ROLE_SYSTEM_DIALOG);
            EXPECT_EQ(descriptionOf(client), "Done!");
            // The text and the button; unlike the error box, this one has no icon among its
            // children.
            EXPECT_EQ(childrenOf(client).size(), 2u);
            const Element text = childNamed(client, "Done!");
            EXPECT_EQ(roleOf(text), ROLE_SYSTEM_STATICTEXT);
            const Element ok = childNamed(client, "OK");
            EXPECT_EQ(roleOf(ok), ROLE_SYSTEM_PUSHBUTTON);
            // Copied out while the box still exists, so it can be compared after the box has
            // closed.
            message = textOf(GetDlgItem(box, zarkel::kBoxTextId));
            // Posted and not sent, so the callback returns before the click is handled.
            PostMessageA(GetDlgItem(box, zarkel::kBoxOkId), BM_CLICK, 0, 0);
            return true;
        },
        15000);
    const Element start = speedButton("Start!");
    ASSERT_TRUE(start.object);
    // "Start!" must be available here, in contrast to the state it has behind an open dialog.
    EXPECT_EQ(stateOf(start) & STATE_SYSTEM_UNAVAILABLE, 0);
    EXPECT_EQ(start.object->accDoDefaultAction(idOf(start)), S_OK);
    ASSERT_TRUE(waitFor([] { return actionDone(); }, 20000));
    EXPECT_EQ(message, "Done!");
    EXPECT_EQ(m_dir.entries(),
              (std::set<std::string>{"alpha/", "beta/", "Dir1/", "Dir2/", "Dir3/"}));
}

// Behind a box or the new-directory dialog every control of the main window
// with a default action, the list's lines among them, reads as unavailable
// and refuses that action, as screen readers press them.
class ModalRefusalTest : public AccessibilityTest, public testing::WithParamInterface<bool> {};

// Runs once with the dialog open and once with a message box. The fields are filled in first so
// that an action that slipped through would leave a trace, such as Dir1 and Dir2 in the folder.
TEST_P(ModalRefusalTest, EveryActionOfTheMainWindowIsRefused) {
    const bool dialog = GetParam();
    showMain();
    typeBaseName("Dir");
    typeRange("", "2");
    typeNewName("");
    // Collects names instead of failing inside the loop, so that one run reports all controls that
    // wrongly took their action.
    std::vector<std::string> offered;
    std::vector<std::string> accepted;
    bool seen = false;
    whenOpen(dialog ? "TOKRightDlg" : "TMessageForm", [&](HWND modal) {
        const Element client = clientOf(Form1->Handle());
        std::vector<Element> targets = childrenOf(client);
        const std::vector<Element> lines = childrenOf(childNamed(client, "Directories"));
        // The list's lines are children of the list's object and not of the window's client, so
        // they are added by hand.
        targets.insert(targets.end(), lines.begin(), lines.end());
        for (const Element& target : targets) {
            // Groupings, labels and text fields have no default action and nothing to refuse.
            if (defaultActionOf(target).empty()) {
                continue;
            }
            offered.push_back(nameOf(target));
            // Either sign counts as accepted. A target that does not read as unavailable is
            // recorded without being pressed; the others are pressed and must not return S_OK.
            if (!(stateOf(target) & STATE_SYSTEM_UNAVAILABLE) ||
                target.object->accDoDefaultAction(idOf(target)) == S_OK) {
                accepted.push_back(nameOf(target));
            }
        }
        // Lets messages that a press may have posted take effect before the windows are looked at.
        pump();
        // With the dialog open there must be no message box at all; with the box open the one
        // found must be this same box, not a second one.
        seen = IsWindowVisible(modal) &&
               findThreadWindow("TMessageForm") == (dialog ? nullptr : modal);
        // Closes whichever window is open, by "Cancel" or by "OK". The click is posted, so it is
        // handled after this callback has returned.
        PostMessageA(dialog ? OKRightDlg->CancelBtn : GetDlgItem(modal, zarkel::kBoxOkId), BM_CLICK,
                     0, 0);
        return true;
    });
    // The two cases differ in how the modal window is opened: the dialog through the button's own
    // action, the box by a direct call.
    if (dialog) {
        const Element create = speedButton("NEW...");
        EXPECT_EQ(create.object->accDoDefaultAction(idOf(create)), S_OK);
    } else {
        zarkel::ShowMessage("Held");
    }
    ASSERT_TRUE(waitFor([] { return actionDone(); }));
    EXPECT_TRUE(
        waitFor([] { return !OKRightDlg->Visible() && !findThreadWindow("TMessageForm"); }));
    EXPECT_TRUE(seen);
    // Start!, - EXIT -, NEW..., the chooser, the link and every line.
    EXPECT_GE(offered.size(), 6u);
    EXPECT_EQ(accepted, std::vector<std::string>());
    // Gives a late action one more chance to show itself before the folder and the main window are
    // checked. A main window still visible means "- EXIT -" was refused too.
    pump();
    EXPECT_EQ(m_dir.entries(), (std::set<std::string>{"alpha/", "beta/"}));
    EXPECT_TRUE(IsWindowVisible(Form1->Handle()));
}

// testing::Bool gives false and true, which the function below turns into the test name endings
// BoxOpen and DialogOpen.
INSTANTIATE_TEST_SUITE_P(BoxAndDialog, ModalRefusalTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "DialogOpen" : "BoxOpen";
                         });

// The text is passed without a final full stop and is expected with one, both as the static text
// and as the description of the box.
TEST_F(AccessibilityTest, TheErrorBoxReadsAsItsTextItsIconAndOk) {
    showMain();
    bool seen = false;
    whenOpen("TErrorBox", [&seen](HWND box) {
        const Element client = clientOf(box);
        const Element text = childNamed(client, "'x' is not a valid integer value.");
        EXPECT_EQ(roleOf(text), ROLE_SYSTEM_STATICTEXT);
        const Element ok = childNamed(client, "OK");
        EXPECT_EQ(roleOf(ok), ROLE_SYSTEM_PUSHBUTTON);
        EXPECT_EQ(roleOf(childNamed(client, "Error")), ROLE_SYSTEM_GRAPHIC);
        // The text, the button and the icon, each found by name above.
        EXPECT_EQ(childrenOf(client).size(), 3u);
        EXPECT_EQ(descriptionOf(client), "'x' is not a valid integer value.");
        // "OK" pressed through its default action closes the box.
        EXPECT_EQ(defaultActionOf(ok), "Press");
        EXPECT_EQ(ok.object->accDoDefaultAction(idOf(ok)), S_OK);
        seen = true;
        return true;
    });
    zarkel::showErrorBox("'x' is not a valid integer value");
    // Checked without waiting, because showErrorBox returns after the box has been closed by the
    // callback.
    ASSERT_TRUE(actionDone());
    EXPECT_TRUE(seen);
    EXPECT_EQ(findThreadWindow("TErrorBox"), nullptr);
}

} // namespace
} // namespace win32_test
