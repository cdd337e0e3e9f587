// The order the Tab key takes through a window's controls, from its layout
// table.
//
// Edits, buttons, the drive chooser and the directory list take the focus
// by Tab; group boxes only order what lies in them, and speed buttons,
// labels, bevels and the progress bar are passed over. The children of one
// parent go by their tab order (table order where two are equal), each
// followed by its own children, depth first from the window down. A control
// outside the tab order (tabOrder -1) leaves out its children too.
#pragma once

#include "forms/WindowLayout.h"

#include <cstddef>
#include <vector>

namespace forms {

// Whether a control of that class takes the focus by Tab.
bool takesTab(ControlClass controlClass);

// The table indexes of the controls Tab goes through, in that order.
std::vector<std::size_t> tabChain(const WindowLayout& layout);

} // namespace forms
