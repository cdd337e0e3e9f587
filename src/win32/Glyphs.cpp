#include "win32/Glyphs.h"

#include "forms/DrawnShapes.h"

#include <vector>

namespace zarkel {

namespace {

// Draws on the design grid, scaled to the square it was given.
class Grid {
public:
    Grid(HDC dc, int left, int top, int size) : m_dc(dc), m_left(left), m_top(top), m_size(size) {}

    POINT at(int x, int y) const {
        return {m_left + x * m_size / forms::kGlyphGrid, m_top + y * m_size / forms::kGlyphGrid};
    }

    void polygon(const std::vector<forms::GridPoint>& corners, COLORREF fill, COLORREF line) const {
        std::vector<POINT> points;
        for (const forms::GridPoint& corner : corners) {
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

    void bar(int x1, int y1, int x2, int y2, COLORREF colour) const {
        const POINT a = at(x1, y1);
        const POINT b = at(x2, y2);
        const RECT rect = {a.x, a.y, b.x, b.y};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(m_dc, &rect, brush);
        DeleteObject(brush);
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

COLORREF colourOf(forms::GlyphColour colour) {
    const forms::Rgb rgb = forms::glyphRgb(colour);
    return RGB(rgb.red, rgb.green, rgb.blue);
}

void drawGlyph(HDC dc, int left, int top, int size, const std::vector<forms::GlyphShape>& shapes) {
    const Grid grid(dc, left, top, size);
    for (const forms::GlyphShape& shape : shapes) {
        const forms::GridPoint& a = shape.points.front();
        const forms::GridPoint& b = shape.points.back();
        const COLORREF fill = colourOf(shape.fill);
        const COLORREF outline = colourOf(shape.outline);
        switch (shape.kind) {
        case forms::ShapeKind::Bar:
            grid.bar(a.x, a.y, b.x, b.y, fill);
            break;
        case forms::ShapeKind::Box:
            grid.rect(a.x, a.y, b.x, b.y, fill, outline);
            break;
        case forms::ShapeKind::Ellipse:
            grid.ellipse(a.x, a.y, b.x, b.y, fill, outline);
            break;
        case forms::ShapeKind::Polygon:
            grid.polygon(shape.points, fill, outline);
            break;
        }
    }
}

} // namespace

void drawDriveGlyph(HDC dc, int left, int top, int size, chooser::DriveGlyph glyph) {
    drawGlyph(dc, left, top, size, forms::driveGlyph(glyph));
}

void drawFolderGlyph(HDC dc, int left, int top, int size, chooser::LineKind kind) {
    drawGlyph(dc, left, top, size, forms::folderGlyph(kind));
}

} // namespace zarkel
