// What a screen reader is told a control of a layout table is: its name,
// its role and what its default action is called.
//
// The Win32 front end answers with these for every control; the Qt one
// takes the name the table gives and the link role, and leaves the rest to
// its widget classes, which read their own captions.
#pragma once

#include "forms/WindowLayout.h"

#include <optional>
#include <string>

namespace forms {

enum class Role {
    PushButton,
    Grouping,
    ComboBox,
    List,
    Text,
    StaticText,
    Graphic,
    ProgressBar,
    Link,
};

// The role of the control's class, or the one its table entry gives instead.
Role roleOf(const Control& control);

// The name the table gives; else the caption without the blanks that pad a
// group's caption, unless that leaves nothing. An edit has none of its own:
// its caption is its text, which it reads as its value.
std::optional<std::string> accessibleName(const Control& control);

// What the control's default action is called ("Press", "Jump"); nullptr
// for a control that has none.
const char* defaultActionOf(const Control& control);

} // namespace forms
