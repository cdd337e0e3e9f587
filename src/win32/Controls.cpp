/*
 * Draws a progress bar as separate blocks, paints a form's windowless controls and turns mouse
 * presses on them into handler calls. The bar's range and position are read from the control at
 * each paint. For the form, painting walks m_drawn forwards and hit-testing walks it backwards, so
 * the control seen on top is the one pressed. A press stores its entry in m_pressed, moves update
 * m_pressedInside, and the release clears the press before running the handler. As m_pressed
 * points into m_drawn, the entries must stay in place during a press.
 */
#include "win32/Controls.h"

#include "forms/DrawnShapes.h"
#include "forms/Placement.h"
#include "win32/Application.h"
#include "win32/Dialogs.h"
#include "win32/LayoutWindow.h"

#include <commctrl.h>
#include <cstring>

namespace zarkel {

namespace {

// The colour is a COLOR_ index, not an RGB value; right and bottom are exclusive. The brush
// belongs to the system and must not be deleted.
void fill(HDC dc, int left, int top, int right, int bottom, int colour) {
    const RECT rect = {left, top, right, bottom};
    FillRect(dc, &rect, GetSysColorBrush(colour));
}

void paintBlocks(HWND bar, HDC dc) {
    RECT client;
    GetClientRect(bar, &client);
    const int right = client.right - 1;
    const int bottom = client.bottom - 1;
    fill(dc, 0, 0, client.right, client.bottom, COLOR_BTNFACE);
    // The sunken one-pixel frame.
    fill(dc, 0, 0, right, 1, COLOR_BTNSHADOW);
    // In a 100 by 20 client the shadow covers columns 0 to 98 and rows 0 to 18, so the highlight
    // gets the top right and bottom left corners.
    fill(dc, 0, 0, 1, bottom, COLOR_BTNSHADOW);
    fill(dc, 0, bottom, client.right, client.bottom, COLOR_BTNHIGHLIGHT);
    fill(dc, right, 0, client.right, client.bottom, COLOR_BTNHIGHLIGHT);

    // The blocks inside a one-pixel gap.
    const RECT inner = {2, 2, client.right - 2, client.bottom - 2};
    // TRUE asks for the low limit, FALSE for the high one. These messages pass through
    // progressBlocksMessage too, which declines them, so the control itself answers.
    const int low = int(SendMessageA(bar, PBM_GETRANGE, TRUE, 0));
    const int high = int(SendMessageA(bar, PBM_GETRANGE, FALSE, 0));
    const int position = int(SendMessageA(bar, PBM_GETPOS, 0, 0));
    for (const forms::PixelRect& block : forms::progressBlocks(
             inner.right - inner.left, inner.bottom - inner.top, low, high, position)) {
        // The blocks are relative to the inner area and are shifted here into client coordinates.
        fill(dc, inner.left + block.left, inner.top + block.top, inner.left + block.right,
             inner.top + block.bottom, COLOR_HIGHLIGHT);
    }
}

} // namespace

bool progressBlocksMessage(HWND progressBar, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    switch (message) {
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased; paintBlocks fills the whole client area
        // itself, which avoids flicker.
        result = 1;
        return true;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        PAINTSTRUCT paint;
        // WM_PRINTCLIENT brings its own DC in wParam. Only WM_PAINT needs BeginPaint, which
        // validates the update region; without it the message would keep coming.
        HDC dc =
            message == WM_PAINT ? BeginPaint(progressBar, &paint) : reinterpret_cast<HDC>(wParam);
        paintBlocks(progressBar, dc);
        if (message == WM_PAINT) {
            EndPaint(progressBar, &paint);
        }
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

// The drawn controls of a form: speed buttons, labels, bevels and group
// boxes painted at their rectangles, and the pressing of the clickable ones.

namespace {

COLORREF textColour(const forms::Font& font) {
    return font.color == forms::FontColor::clBlue ? RGB(0, 0, 255) : GetSysColor(COLOR_WINDOWTEXT);
}

} // namespace

void LayoutWindow::paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_window, &paint);
    for (const Drawn& drawn : m_drawn) {
        RECT overlap;
        if (IntersectRect(&overlap, &drawn.rect, &paint.rcPaint)) {
            drawControl(dc, drawn);
        }
    }
    EndPaint(m_window, &paint);
}

void LayoutWindow::drawControl(HDC dc, const Drawn& drawn) const {
    const forms::Control& control = *drawn.control;
    RECT rect = drawn.rect;
    HGDIOBJ oldFont = SelectObject(dc, drawn.font);
    const forms::Font& font = control.font ? *control.font : m_layout.font;
    switch (control.controlClass) {
    case forms::ControlClass::TSpeedButton: {
        // Compares addresses, so only the entry being pressed looks down, and only while the
        // pointer is over it.
        const bool down = m_pressed == &drawn && m_pressedInside;
        DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
        RECT text = drawn.rect;
        if (down) {
            OffsetRect(&text, 1, 1);
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        // No access keys: an "&" shows as it stands.
        DrawTextA(dc, control.caption ? control.caption : "", -1, &text,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        break;
    }
    case forms::ControlClass::TGroupBox: {
        RECT frame = rect;
        // Lowers the top edge to half the text height, so the line runs behind the caption's
        // middle: a height of 13 moves it down 6 pixels.
        frame.top += m_textHeight / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        if (control.caption && *control.caption) {
            SIZE size = {};
            GetTextExtentPoint32A(dc, control.caption, int(std::strlen(control.caption)), &size);
            const int left = rect.left + forms::scaleLength(8, m_textHeight);
            RECT text = {left, rect.top, left + size.cx, rect.top + size.cy};
            // The opaque background blanks the etched line behind the caption, so the frame has to
            // be drawn first.
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            SetTextColor(dc, textColour(font));
            DrawTextA(dc, control.caption, -1, &text,
                      DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        break;
    }
    case forms::ControlClass::TLabel:
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, textColour(font));
        DrawTextA(dc, control.caption ? control.caption : "", -1, &rect,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        break;
    case forms::ControlClass::TBevel:
        for (const forms::EdgeLine& line :
             forms::bevelLines(control.shape, control.bevelStyle, rect.right - rect.left,
                               rect.bottom - rect.top)) {
            // The lines come relative to the bevel's own corner.
            const RECT edge = {rect.left + line.rect.left, rect.top + line.rect.top,
                               rect.left + line.rect.right, rect.top + line.rect.bottom};
            FillRect(dc, &edge,
                     GetSysColorBrush(line.colour == forms::EdgeColour::Shadow
                                          ? COLOR_BTNSHADOW
                                          : COLOR_BTNHIGHLIGHT));
        }
        break;
    default:
        break;
    }
    SelectObject(dc, oldFont);
}

const LayoutWindow::Drawn* LayoutWindow::drawnAt(POINT point, bool clickable) const {
    // A later control lies above an earlier one.
    for (auto it = m_drawn.rbegin(); it != m_drawn.rend(); ++it) {
        const forms::ControlClass controlClass = it->control->controlClass;
        if (controlClass == forms::ControlClass::TBevel ||
            controlClass == forms::ControlClass::TGroupBox) {
            continue;
        }
        // A control without a handler lets the press through to a clickable one beneath it.
        if (clickable && !it->handler) {
            continue;
        }
        if (PtInRect(&it->rect, point)) {
            return &*it;
        }
    }
    return nullptr;
}

void LayoutWindow::pressed(POINT point, bool doubleClick) {
    cancelAnyHint();
    const Drawn* drawn = drawnAt(point, true);
    if (!drawn) {
        return;
    }
    if (drawn->control->controlClass == forms::ControlClass::TLabel && doubleClick) {
        // The second press of a double-click on a label is no click of its
        // own: the first one has fired already.
        return;
    }
    // A speed button's second press of a double-click is a press like any
    // other, so that its release is the second click.
    m_pressed = drawn;
    m_pressedInside = true;
    // With the capture, moves and the release arrive here even when the pointer has left the
    // window.
    SetCapture(m_window);
    InvalidateRect(m_window, &drawn->rect, TRUE);
}

void LayoutWindow::released(POINT point) {
    const Drawn* drawn = m_pressed;
    if (!drawn) {
        return;
    }
    // Cleared before the repaint and the handler, so the button is drawn up and messages handled
    // meanwhile find no press under way.
    m_pressed = nullptr;
    ReleaseCapture();
    InvalidateRect(m_window, &drawn->rect, TRUE);
    // Paints the raised button at once, since a handler may run for long before the next WM_PAINT.
    UpdateWindow(m_window);
    // Letting go outside the control cancels the click.
    if (PtInRect(&drawn->rect, point) && drawn->handler) {
        runHandler([drawn] { (*drawn->handler)(drawn->control); });
    }
}

void LayoutWindow::mouseMoved(POINT point) {
    if (m_pressed) {
        const bool inside = PtInRect(&m_pressed->rect, point) != FALSE;
        // Repaints only when the pointer crosses the control's edge, not on every move.
        if (inside != m_pressedInside) {
            m_pressedInside = inside;
            InvalidateRect(m_window, &m_pressed->rect, TRUE);
        }
    }
    // A leave request is used up by one leave message, so the flag saves asking again at each
    // move; if the request fails, the next move retries.
    if (!m_trackingLeave) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_window, 0};
        m_trackingLeave = TrackMouseEvent(&track) != FALSE;
    }
    hintPointerMoved(point);
}

} // namespace zarkel
