// Building a form from its layout table (LayoutWindow::build, WindowBuilder.cpp): the
// window with the layout's caption, border and client size, each control in
// table order, the fonts, the handlers bound by name and the tab order.
#pragma once

#include "forms/WindowLayout.h"

#include <windows.h>

namespace zarkel {

// The window styles that give a window the layout's border style, border
// icons and form style.
struct WindowStyles {
    DWORD style;
    DWORD exStyle;
};

// The styles of a form's window: a caption for a single or tool-window
// border, the system menu with the minimise and maximise boxes the layout
// asks for (the boxes only with the menu), topmost for a stay-on-top form.
WindowStyles windowStylesFor(const forms::WindowLayout& layout);

} // namespace zarkel
