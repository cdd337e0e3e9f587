#include "win32/Controls.h"

#include "forms/DrawnShapes.h"

#include <commctrl.h>

namespace zarkel {

namespace {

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
    fill(dc, 0, 0, 1, bottom, COLOR_BTNSHADOW);
    fill(dc, 0, bottom, client.right, client.bottom, COLOR_BTNHIGHLIGHT);
    fill(dc, right, 0, client.right, client.bottom, COLOR_BTNHIGHLIGHT);

    // The blocks inside a one-pixel gap.
    const RECT inner = {2, 2, client.right - 2, client.bottom - 2};
    const int low = int(SendMessageA(bar, PBM_GETRANGE, TRUE, 0));
    const int high = int(SendMessageA(bar, PBM_GETRANGE, FALSE, 0));
    const int position = int(SendMessageA(bar, PBM_GETPOS, 0, 0));
    for (const forms::PixelRect& block : forms::progressBlocks(
             inner.right - inner.left, inner.bottom - inner.top, low, high, position)) {
        fill(dc, inner.left + block.left, inner.top + block.top, inner.left + block.right,
             inner.top + block.bottom, COLOR_HIGHLIGHT);
    }
}

} // namespace

bool progressBlocksMessage(HWND progressBar, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    switch (message) {
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        PAINTSTRUCT paint;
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

} // namespace zarkel
