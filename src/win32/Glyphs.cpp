#include "win32/Glyphs.h"

#include <initializer_list>
#include <vector>

namespace zarkel {

namespace {

// Draws on the 16 x 16 design grid, scaled to the square it was given.
class Grid {
public:
    Grid(HDC dc, int left, int top, int size) : m_dc(dc), m_left(left), m_top(top), m_size(size) {}

    POINT at(int x, int y) const { return {m_left + x * m_size / 16, m_top + y * m_size / 16}; }

    void polygon(std::initializer_list<POINT> corners, COLORREF fill, COLORREF line) const {
        std::vector<POINT> points;
        for (const POINT& corner : corners) {
            points.push_back(at(corner.x, corner.y));
        }
        draw(fill, line, [&] { Polygon(m_dc, points.data(), int(points.size())); });
    }

    void rect(int x1, int y1, int x2, int y2, COLORREF fill, COLORREF line) const {
        const POINT a = at(x1, y1);
        const POINT b = at(x2, y2);
        draw(fill, line, [&] { Rectangle(m_dc, a.x, a.y, b.x, b.y); });
    }

    void ellipse(int x1, int y1, int x2, int y2, COLORREF fill, COLORREF line) const {
        const POINT a = at(x1, y1);
        const POINT b = at(x2, y2);
        draw(fill, line, [&] { Ellipse(m_dc, a.x, a.y, b.x, b.y); });
    }

    void line(int x1, int y1, int x2, int y2, COLORREF colour) const {
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ old = SelectObject(m_dc, pen);
        const POINT a = at(x1, y1);
        const POINT b = at(x2, y2);
        MoveToEx(m_dc, a.x, a.y, nullptr);
        LineTo(m_dc, b.x, b.y);
        SelectObject(m_dc, old);
        DeleteObject(pen);
    }

private:
    template <typename Paint> void draw(COLORREF fill, COLORREF line, Paint paint) const {
        HPEN pen = CreatePen(PS_SOLID, 1, line);
        HBRUSH brush = CreateSolidBrush(fill);
        HGDIOBJ oldPen = SelectObject(m_dc, pen);
        HGDIOBJ oldBrush = SelectObject(m_dc, brush);
        paint();
        SelectObject(m_dc, oldPen);
        SelectObject(m_dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }

    HDC m_dc;
    int m_left;
    int m_top;
    int m_size;
};

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kGrey = RGB(0xC0, 0xC0, 0xC0);
const COLORREF kDarkGrey = RGB(0x80, 0x80, 0x80);
const COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

} // namespace

void drawDriveGlyph(HDC dc, int left, int top, int size, chooser::DriveGlyph glyph) {
    const Grid grid(dc, left, top, size);
    switch (glyph) {
    case chooser::DriveGlyph::Removable:
        // A diskette: dark body, metal shutter, label.
        grid.rect(2, 2, 14, 14, RGB(0x00, 0x00, 0x80), kBlack);
        grid.rect(5, 2, 11, 7, kGrey, kBlack);
        grid.rect(4, 9, 12, 14, kWhite, kBlack);
        break;
    case chooser::DriveGlyph::Fixed:
        // A hard disk: a grey box with its green light.
        grid.rect(1, 5, 15, 12, kGrey, kBlack);
        grid.line(2, 10, 14, 10, kDarkGrey);
        grid.rect(11, 7, 13, 9, RGB(0x00, 0xC0, 0x00), kBlack);
        break;
    case chooser::DriveGlyph::Network:
        // A disk on a cable.
        grid.rect(1, 2, 15, 9, kGrey, kBlack);
        grid.rect(11, 4, 13, 6, RGB(0x00, 0xC0, 0x00), kBlack);
        grid.line(8, 9, 8, 13, kBlack);
        grid.line(2, 13, 15, 13, kBlack);
        break;
    case chooser::DriveGlyph::CdRom:
        // A disc with its hole.
        grid.ellipse(1, 1, 15, 15, RGB(0xE0, 0xE0, 0xF0), kDarkGrey);
        grid.ellipse(6, 6, 10, 10, kWhite, kDarkGrey);
        break;
    case chooser::DriveGlyph::Ram:
        // A memory module: green board, black chips, gold contacts.
        grid.rect(1, 4, 15, 11, RGB(0x30, 0x90, 0x40), kBlack);
        for (int chip = 0; chip < 3; ++chip) {
            grid.rect(3 + chip * 4, 6, 5 + chip * 4, 9, kBlack, kBlack);
        }
        for (int x = 2; x < 15; x += 2) {
            grid.line(x, 11, x, 13, RGB(0xC0, 0xA0, 0x20));
        }
        break;
    }
}

void drawFolderGlyph(HDC dc, int left, int top, int size, chooser::LineKind kind) {
    const Grid grid(dc, left, top, size);
    const COLORREF outline = RGB(0x80, 0x60, 0x00);
    const COLORREF body = RGB(0xF0, 0xC8, 0x40);
    const COLORREF front = RGB(0xFF, 0xE8, 0x90);
    // The back of the folder with its tab.
    grid.polygon({{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}}, body, outline);
    switch (kind) {
    case chooser::LineKind::Subdirectory:
        // Closed: a flat front over the whole back.
        grid.rect(1, 6, 15, 14, front, outline);
        break;
    case chooser::LineKind::Open:
        // The open directory shows a sheet inside and a blue front.
        grid.rect(4, 1, 12, 8, kWhite, kDarkGrey);
        grid.polygon({{3, 7}, {15, 7}, {13, 13}, {1, 13}}, RGB(0x40, 0x80, 0xE0), outline);
        break;
    case chooser::LineKind::Path:
        // Open: the front tilts forward, away from the back.
        grid.polygon({{3, 7}, {15, 7}, {13, 13}, {1, 13}}, front, outline);
        break;
    }
}

} // namespace zarkel
