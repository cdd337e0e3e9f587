#include "win32/StyleAndFonts.h"

#include "forms/LayoutFont.h"

#include <cstddef>

namespace zarkel {

HFONT createLayoutFont(const forms::Font& font) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // Negative: the character height, not the cell's.
    const int height = -forms::pixelHeight(font, dpi);
    const char* face = forms::faceOf(font.name);
    const BYTE charset =
        font.charset == forms::FontCharset::fcAnsi ? ANSI_CHARSET : DEFAULT_CHARSET;
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, font.underline ? TRUE : FALSE, FALSE,
                       charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

int fontTextHeight(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return metrics.tmHeight > 0 ? metrics.tmHeight : forms::kDesignTextHeight;
}

HFONT createSystemFont(SystemFont which) {
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    bool read = SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0) != 0;
    if (!read) {
        // Windows XP knows the metrics without Vista's last field
        // (iPaddedBorderWidth) only, and refuses the longer record. (Wine
        // takes either on every version.)
        metrics.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
        read = SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0) != 0;
    }
    if (read) {
        switch (which) {
        case SystemFont::Status:
            return CreateFontIndirectA(&metrics.lfStatusFont);
        case SystemFont::Message:
            return CreateFontIndirectA(&metrics.lfMessageFont);
        case SystemFont::Caption:
            return CreateFontIndirectA(&metrics.lfCaptionFont);
        }
    }
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace zarkel
