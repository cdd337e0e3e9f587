// What a front end builds for each control of a window, worked out once
// from the window's layout table (WindowLayout.h).
//
// A builder walks the plan in table order and finds in each record all it
// needs: the control's kind and name, its parent (as a record index), its
// bounds at the design size, caption, font, hint, cursor, what a screen
// reader is told, its place in the Tab chain, the list a drive chooser
// drives and the handler its event calls; the kind's own settings (a
// button's default and modal result, a progress bar's range, a bevel's
// shape) are the table row's, which the record points to. The builders do
// not look anything up in the table themselves.
#pragma once

#include "forms/AccessibleNames.h"
#include "forms/WindowLayout.h"

#include <cstddef>
#include <vector>

namespace forms {

struct PlannedControl {
    // The table's row, for the settings only its kind uses.
    const Control* row = nullptr;
    ControlClass kind = ControlClass::TLabel;
    const char* name = "";
    // The record index of the parent control; -1 for the window itself.
    int parent = -1;
    // Relative to the parent, at the design size.
    Bounds bounds = {0, 0, 0, 0};
    // nullptr for none.
    const char* caption = nullptr;
    // The control's own font; nullptr for the window's.
    const Font* font = nullptr;
    // Shown on hover; nullptr for none.
    const char* hint = nullptr;
    Cursor cursor = Cursor::crDefault;
    // What the table tells a screen reader the control is called and what
    // it does; nullptr where the table gives none.
    const char* accessibleName = nullptr;
    const char* accessibleDescription = nullptr;
    Role role = Role::Graphic;
    // The control's place in the Tab chain; -1 when Tab passes it over.
    int tabPosition = -1;
    // A drive chooser: the record index of the directory list it drives; -1
    // for none.
    int dirList = -1;
    // The event the control raises and the name of the handler it calls;
    // nullptr for none.
    Event event = Event::None;
    const char* handler = nullptr;

    bool tabStop() const { return tabPosition >= 0; }
};

struct WindowPlan {
    const WindowLayout* layout = nullptr;
    // One record per control, in table order (a parent before its
    // children).
    std::vector<PlannedControl> controls;
    // The record indexes of the controls Tab goes through, in that order.
    std::vector<std::size_t> tabChain;
};

// The plan of the window that layout lays out. Raises std::logic_error for a
// parent or a driven list the table does not hold before the control.
WindowPlan planWindow(const WindowLayout& layout);

} // namespace forms
