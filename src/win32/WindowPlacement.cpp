#include "win32/WindowPlacement.h"

#include "forms/Placement.h"
#include "win32/LayoutWindow.h"

namespace zarkel {

void centreOnScreen(HWND window) {
    RECT outer;
    GetWindowRect(window, &outer);
    const forms::Point origin =
        forms::centredOrigin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                             outer.right - outer.left, outer.bottom - outer.top);
    SetWindowPos(window, nullptr, origin.x, origin.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LayoutWindow::showLayoutWindow(int showCommand) {
    if (!m_shown && m_layout.position == forms::Position::poScreenCenter) {
        centreOnScreen(m_window);
    }
    const bool first = !m_shown;
    m_shown = true;
    ShowWindow(m_window, showCommand);
    if (first) {
        onFirstShow();
    }
}

} // namespace zarkel
