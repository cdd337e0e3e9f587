#include "win32/Controls.h"

#include <algorithm>
#include <commctrl.h>
#include <cstdint>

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

    // Blocks two thirds as wide as the bar is high, two pixels apart,
    // inside a one-pixel gap.
    const RECT inner = {2, 2, client.right - 2, client.bottom - 2};
    const int width = inner.right - inner.left;
    const int height = inner.bottom - inner.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    const int low = int(SendMessageA(bar, PBM_GETRANGE, TRUE, 0));
    const int high = int(SendMessageA(bar, PBM_GETRANGE, FALSE, 0));
    const int position = int(SendMessageA(bar, PBM_GETPOS, 0, 0));
    const std::int64_t span = std::int64_t(high) - low;
    if (span <= 0) {
        return;
    }
    const std::int64_t done = std::clamp<std::int64_t>(std::int64_t(position) - low, 0, span);
    const int filled = int(width * done / span);
    const int block = std::max(2, (height * 2 + 2) / 3);
    for (int x = 0; x < filled; x += block + 2) {
        fill(dc, inner.left + x, inner.top, inner.left + x + std::min(block, width - x),
             inner.bottom, COLOR_HIGHLIGHT);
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
