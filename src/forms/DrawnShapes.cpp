#include "forms/DrawnShapes.h"

#include <algorithm>

namespace forms {

namespace {

// One-pixel lines around the rectangle from (left, top) to (right, bottom),
// both corners included: the top and left edges in topLeft, the bottom and
// right edges in bottomRight. The bottom-left corner belongs to the left
// edge and the top-right corner to the right edge.
// The lines are cut at the control's edges, at (0, 0) and (width, height);
// those that come out empty in a control too small for them are left out.
void addBevelRect(std::vector<EdgeLine>& lines, int width, int height, int left, int top, int right,
                  int bottom, EdgeColour topLeft, EdgeColour bottomRight) {
    const EdgeLine edges[] = {{{left, top, left + 1, bottom + 1}, topLeft},
                              {{left, top, right, top + 1}, topLeft},
                              {{right, top, right + 1, bottom + 1}, bottomRight},
                              {{left + 1, bottom, right, bottom + 1}, bottomRight}};
    for (EdgeLine edge : edges) {
        PixelRect& r = edge.rect;
        r = {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
             std::min(r.bottom, height)};
        if (r.left < r.right && r.top < r.bottom) {
            lines.push_back(edge);
        }
    }
}

GlyphShape bar(int left, int top, int right, int bottom, GlyphColour fill) {
    return {ShapeKind::Bar, {{left, top}, {right, bottom}}, fill, fill};
}

GlyphShape box(int left, int top, int right, int bottom, GlyphColour fill,
               GlyphColour outline = GlyphColour::Black) {
    return {ShapeKind::Box, {{left, top}, {right, bottom}}, fill, outline};
}

} // namespace

std::vector<EdgeLine> bevelLines(BevelShape shape, BevelStyle style, int width, int height) {
    std::vector<EdgeLine> lines;
    const int right = width - 1;
    const int bottom = height - 1;
    if (right < 0 || bottom < 0) {
        return lines;
    }
    const bool lowered = style == BevelStyle::bsLowered;
    const EdgeColour shadow = EdgeColour::Shadow;
    const EdgeColour highlight = EdgeColour::Highlight;
    if (shape == BevelShape::bsBox) {
        addBevelRect(lines, width, height, 0, 0, right, bottom, lowered ? shadow : highlight,
                     lowered ? highlight : shadow);
        return lines;
    }
    // The etched frame: a rectangle in one colour shifted by one pixel to the
    // bottom right, with one in the other colour drawn over it at the origin.
    const EdgeColour under = lowered ? highlight : shadow;
    const EdgeColour over = lowered ? shadow : highlight;
    addBevelRect(lines, width, height, 1, 1, right, bottom, under, under);
    addBevelRect(lines, width, height, 0, 0, right - 1, bottom - 1, over, over);
    return lines;
}

std::vector<PixelRect> progressBlocks(int width, int height, std::int64_t low, std::int64_t high,
                                      std::int64_t position) {
    std::vector<PixelRect> blocks;
    const std::int64_t span = high - low;
    if (width <= 0 || height <= 0 || span <= 0) {
        return blocks;
    }
    const std::int64_t done = std::clamp<std::int64_t>(position - low, 0, span);
    const int filled = int(width * done / span);
    const int block = std::max(2, (height * 2 + 2) / 3);
    for (int x = 0; x < filled; x += block + 2) {
        blocks.push_back({x, 0, x + std::min(block, width - x), height});
    }
    return blocks;
}

Rgb glyphRgb(GlyphColour colour) {
    switch (colour) {
    case GlyphColour::Black:
        return {0x20, 0x20, 0x20};
    case GlyphColour::Grey:
        return {0xc0, 0xc0, 0xc0};
    case GlyphColour::DarkGrey:
        return {0x80, 0x80, 0x80};
    case GlyphColour::White:
        return {0xff, 0xff, 0xff};
    case GlyphColour::Light:
        return {0x00, 0xc0, 0x00};
    case GlyphColour::DisketteBody:
        return {0x00, 0x00, 0x80};
    case GlyphColour::Disc:
        return {0xe0, 0xe0, 0xf0};
    case GlyphColour::Board:
        return {0x30, 0x90, 0x40};
    case GlyphColour::Contact:
        return {0xc0, 0xa0, 0x20};
    case GlyphColour::FolderOutline:
        return {0x80, 0x60, 0x00};
    case GlyphColour::FolderBody:
        return {0xf0, 0xc8, 0x40};
    case GlyphColour::FolderFront:
        return {0xff, 0xe8, 0x90};
    case GlyphColour::OpenFront:
        return {0x40, 0x80, 0xe0};
    }
    return {0, 0, 0};
}

std::vector<GlyphShape> driveGlyph(chooser::DriveGlyph glyph) {
    using C = GlyphColour;
    switch (glyph) {
    case chooser::DriveGlyph::Removable:
        // A diskette: dark body, metal shutter, label.
        return {box(2, 2, 14, 14, C::DisketteBody), box(5, 2, 11, 7, C::Grey),
                box(4, 9, 12, 14, C::White)};
    case chooser::DriveGlyph::Fixed:
        // A hard disk: a grey box with its green light.
        return {box(1, 5, 15, 12, C::Grey), bar(2, 10, 14, 11, C::DarkGrey),
                bar(11, 7, 13, 9, C::Light)};
    case chooser::DriveGlyph::Network:
        // A disk on a cable two pixels wide, down to a wire as wide as the disk.
        return {box(1, 2, 15, 9, C::Grey), bar(11, 4, 13, 6, C::Light), bar(7, 9, 9, 13, C::Black),
                bar(1, 13, 15, 15, C::Black)};
    case chooser::DriveGlyph::CdRom:
        // A disc with its hole.
        return {{ShapeKind::Ellipse, {{1, 1}, {15, 15}}, C::Disc, C::DarkGrey},
                {ShapeKind::Ellipse, {{6, 6}, {10, 10}}, C::White, C::DarkGrey}};
    case chooser::DriveGlyph::Ram: {
        // A memory module: green board, black chips, gold contacts.
        std::vector<GlyphShape> shapes{box(1, 4, 15, 11, C::Board)};
        for (int chip = 0; chip < 3; ++chip) {
            shapes.push_back(bar(3 + chip * 4, 6, 5 + chip * 4, 9, C::Black));
        }
        for (int x = 2; x < 15; x += 2) {
            shapes.push_back(bar(x, 11, x + 1, 13, C::Contact));
        }
        return shapes;
    }
    }
    return {};
}

std::vector<GlyphShape> folderGlyph(chooser::LineKind kind) {
    using C = GlyphColour;
    // The back of the folder with its tab.
    std::vector<GlyphShape> shapes{{ShapeKind::Polygon,
                                    {{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}},
                                    C::FolderBody,
                                    C::FolderOutline}};
    // Open: the front tilts forward, away from the back.
    const std::vector<GridPoint> flap{{3, 7}, {15, 7}, {13, 13}, {1, 13}};
    switch (kind) {
    case chooser::LineKind::Subdirectory:
        // Closed: a flat front over the whole back.
        shapes.push_back(box(1, 6, 15, 14, C::FolderFront, C::FolderOutline));
        break;
    case chooser::LineKind::Open:
        // The open directory shows a sheet standing in the folder, its lower
        // part behind the blue front.
        shapes.push_back(box(4, 1, 12, 8, C::White, C::DarkGrey));
        shapes.push_back({ShapeKind::Polygon, flap, C::OpenFront, C::FolderOutline});
        break;
    case chooser::LineKind::Path:
        shapes.push_back({ShapeKind::Polygon, flap, C::FolderFront, C::FolderOutline});
        break;
    }
    return shapes;
}

} // namespace forms
