// The geometry of the pieces both front ends draw themselves: the bevels'
// lines, the progress bar's blocks and the glyphs of the drive chooser and
// the directory list. Each front end paints these in its own colours and
// calls; the shapes are decided here once.
#pragma once

#include "chooser/DirectoryLines.h"
#include "chooser/DriveItems.h"
#include "forms/WindowLayout.h"

#include <cstdint>
#include <vector>

namespace forms {

// A rectangle of whole pixels, right and bottom edges left out.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const PixelRect& other) const {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
};

// --- Bevels ---

// The two system colours a bevel is drawn in.
enum class EdgeColour { Shadow, Highlight };

struct EdgeLine {
    PixelRect rect;
    EdgeColour colour;
};

// The one-pixel lines of a bevel of that shape and style filling a control
// of width x height pixels, in the order they are drawn (a later line over
// an earlier one). A box is sunken (lowered) or standing out (raised); a
// frame is etched: a groove (lowered) or a ridge (raised).
std::vector<EdgeLine> bevelLines(BevelShape shape, BevelStyle style, int width, int height);

// --- Progress bar ---

// The blocks of a progress bar whose inside (within its frame) is width x
// height pixels, at position between low and high: blocks two thirds as wide
// as the inside is high, two pixels apart, the last one cut at the filled
// width. Relative to the inside's top-left corner; none for an empty range.
std::vector<PixelRect> progressBlocks(int width, int height, std::int64_t low, std::int64_t high,
                                      std::int64_t position);

// --- Glyphs ---

// The side of the square grid the glyphs are designed on; each front end
// scales it to the square it draws in.
constexpr int kGlyphGrid = 16;

// The colours a glyph's shapes are filled and outlined in.
enum class GlyphColour {
    Black,
    Grey,
    DarkGrey,
    White,
    Light,        // a drive's green light
    DisketteBody, // dark blue
    Disc,         // the pale face of a CD
    Board,        // a memory module's green board
    Contact,      // its gold contacts
    FolderOutline,
    FolderBody,  // the back of a folder
    FolderFront, // the front of a folder
    OpenFront,   // the blue front of the open directory's folder
};

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

Rgb glyphRgb(GlyphColour colour);

struct GridPoint {
    int x;
    int y;

    bool operator==(const GridPoint& other) const { return x == other.x && y == other.y; }
};

// How a shape is drawn on the grid. A Bar's, Box's and Ellipse's points are
// two corners between grid pixels, (0, 0) the top-left corner of the square
// and (16, 16) its bottom-right one; the outline lies inside them. A
// Polygon's points are the grid pixels its outline runs through, in order,
// the pixel (x, y) being the one to the right of and below corner (x, y).
enum class ShapeKind {
    Bar,     // filled, no outline
    Box,     // a filled rectangle with its outline
    Ellipse, // the filled ellipse within that rectangle, with its outline
    Polygon, // filled, with its outline
};

struct GlyphShape {
    ShapeKind kind;
    std::vector<GridPoint> points;
    GlyphColour fill;
    GlyphColour outline; // not drawn for a Bar

    bool operator==(const GlyphShape& other) const {
        return kind == other.kind && points == other.points && fill == other.fill &&
               outline == other.outline;
    }
};

// The shapes of a glyph in drawing order (a later one over an earlier one),
// outlines one grid pixel wide.
std::vector<GlyphShape> driveGlyph(chooser::DriveGlyph glyph);
std::vector<GlyphShape> folderGlyph(chooser::LineKind kind);

} // namespace forms
