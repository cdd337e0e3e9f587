// Where a form opens: centred on the screen by its outer size, frame
// included, the first time it is shown when its layout says so.
#include "forms/Placement.h"
#include "win32/Form.h"

namespace zarkel {

void Form::showForm(int showCommand) {
    if (!m_shown && m_layout.position == forms::Position::poScreenCenter) {
        RECT outer;
        GetWindowRect(m_window, &outer);
        const forms::Point origin =
            forms::centredOrigin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 outer.right - outer.left, outer.bottom - outer.top);
        SetWindowPos(m_window, nullptr, origin.x, origin.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const bool first = !m_shown;
    m_shown = true;
    ShowWindow(m_window, showCommand);
    if (first) {
        onFirstShow();
    }
}

} // namespace zarkel
