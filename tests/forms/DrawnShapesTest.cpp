// The bevels' lines, the progress bar's blocks and the glyphs' shapes that
// both front ends draw.
#include "forms/DrawnShapes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using forms::BevelShape;
using forms::BevelStyle;

// The bevel as a picture: S for shadow, H for highlight, '.' for untouched,
// one string a row; a later line over an earlier one.
std::vector<std::string> bevelPicture(BevelShape shape, BevelStyle style, int width, int height) {
    std::vector<std::string> rows(std::size_t(height), std::string(std::size_t(width), '.'));
    for (const forms::EdgeLine& line : forms::bevelLines(shape, style, width, height)) {
        for (int y = line.rect.top; y < line.rect.bottom; ++y) {
            for (int x = line.rect.left; x < line.rect.right; ++x) {
                rows.at(std::size_t(y)).at(std::size_t(x)) =
                    line.colour == forms::EdgeColour::Shadow ? 'S' : 'H';
            }
        }
    }
    return rows;
}

struct BevelCase {
    const char* tag;
    BevelShape shape;
    BevelStyle style;
    std::vector<std::string> picture;
};

// The row's name, in place of its bytes in the test's name.
void PrintTo(const BevelCase& row, std::ostream* out) {
    *out << row.tag;
}

class BevelLines : public testing::TestWithParam<BevelCase> {};

TEST_P(BevelLines, DrawThePicture) {
    const BevelCase& c = GetParam();
    EXPECT_EQ(bevelPicture(c.shape, c.style, 6, 5), c.picture);
}

INSTANTIATE_TEST_SUITE_P(Bevels, BevelLines,
                         testing::Values(
                             // Sunken: the bottom-left corner goes with the left edge, the
                             // top-right one with the right edge.
                             BevelCase{"BoxLowered",
                                       BevelShape::bsBox,
                                       BevelStyle::bsLowered,
                                       {"SSSSSH", "S....H", "S....H", "S....H", "SHHHHH"}},
                             BevelCase{"BoxRaised",
                                       BevelShape::bsBox,
                                       BevelStyle::bsRaised,
                                       {"HHHHHS", "H....S", "H....S", "H....S", "HSSSSS"}},
                             // A groove: shadow outside at the top left, highlight inside.
                             BevelCase{"FrameLowered",
                                       BevelShape::bsFrame,
                                       BevelStyle::bsLowered,
                                       {"SSSSS.", "SHHHSH", "SH..SH", "SSSSSH", ".HHHHH"}},
                             BevelCase{"FrameRaised",
                                       BevelShape::bsFrame,
                                       BevelStyle::bsRaised,
                                       {"HHHHH.", "HSSSHS", "HS..HS", "HHHHHS", ".SSSSS"}}),
                         [](const testing::TestParamInfo<BevelCase>& info) {
                             return std::string(info.param.tag);
                         });

// The Windows front end fills the lines on the window's own surface: a line
// outside the control would paint over its neighbours.
TEST(BevelLines, StayInsideEvenTinyControls) {
    for (BevelShape shape : {BevelShape::bsBox, BevelShape::bsFrame}) {
        for (BevelStyle style : {BevelStyle::bsLowered, BevelStyle::bsRaised}) {
            for (int width = 0; width <= 3; ++width) {
                for (int height = 0; height <= 3; ++height) {
                    for (const forms::EdgeLine& line :
                         forms::bevelLines(shape, style, width, height)) {
                        const forms::PixelRect& r = line.rect;
                        EXPECT_TRUE(0 <= r.left && r.left < r.right && r.right <= width &&
                                    0 <= r.top && r.top < r.bottom && r.bottom <= height)
                            << width << " x " << height << ": " << r.left << "," << r.top << ","
                            << r.right << "," << r.bottom;
                    }
                }
            }
        }
    }
}

// --- Progress bar ---

TEST(ProgressBlocks, AreTwoThirdsOfTheHeightWideAndTwoPixelsApart) {
    // Inside 100 x 12, half way: blocks of 8 every 10 pixels up to 50.
    const std::vector<forms::PixelRect> blocks = forms::progressBlocks(100, 12, 0, 100, 50);
    const std::vector<forms::PixelRect> expected = {
        {0, 0, 8, 12}, {10, 0, 18, 12}, {20, 0, 28, 12}, {30, 0, 38, 12}, {40, 0, 48, 12}};
    EXPECT_EQ(blocks, expected);
}

TEST(ProgressBlocks, CutTheLastBlockAtTheInsidesEdge) {
    const std::vector<forms::PixelRect> blocks = forms::progressBlocks(95, 12, 0, 100, 100);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.back(), (forms::PixelRect{90, 0, 95, 12}));
    // Past the end is full, below the start is empty.
    EXPECT_EQ(forms::progressBlocks(95, 12, 0, 100, 250), blocks);
    EXPECT_TRUE(forms::progressBlocks(95, 12, 10, 100, 3).empty());
}

TEST(ProgressBlocks, AreAtLeastTwoPixelsWideInALowBar) {
    EXPECT_EQ(forms::progressBlocks(7, 1, 0, 1, 1),
              (std::vector<forms::PixelRect>{{0, 0, 2, 1}, {4, 0, 6, 1}}));
}

TEST(ProgressBlocks, NoneForAnEmptyRangeOrInside) {
    EXPECT_TRUE(forms::progressBlocks(100, 12, 5, 5, 5).empty());
    EXPECT_TRUE(forms::progressBlocks(100, 12, 9, 5, 7).empty());
    EXPECT_TRUE(forms::progressBlocks(0, 12, 0, 100, 100).empty());
    EXPECT_TRUE(forms::progressBlocks(100, 0, 0, 100, 100).empty());
}

TEST(ProgressBlocks, TheWholeIntRangeDoesNotOverflow) {
    const int low = std::numeric_limits<int>::min();
    const int high = std::numeric_limits<int>::max();
    const std::vector<forms::PixelRect> blocks = forms::progressBlocks(100, 12, low, high, 0);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.back().left, 40); // filled half way
}

// --- Glyphs ---

using chooser::DriveGlyph;
using chooser::LineKind;
using forms::GlyphColour;
using forms::GlyphShape;
using forms::ShapeKind;

const DriveGlyph kDriveGlyphs[] = {DriveGlyph::Removable, DriveGlyph::Fixed, DriveGlyph::Network,
                                   DriveGlyph::CdRom, DriveGlyph::Ram};
const LineKind kLineKinds[] = {LineKind::Path, LineKind::Open, LineKind::Subdirectory};

std::vector<std::vector<GlyphShape>> allGlyphs() {
    std::vector<std::vector<GlyphShape>> glyphs;
    for (DriveGlyph glyph : kDriveGlyphs) {
        glyphs.push_back(forms::driveGlyph(glyph));
    }
    for (LineKind kind : kLineKinds) {
        glyphs.push_back(forms::folderGlyph(kind));
    }
    return glyphs;
}

TEST(Glyphs, EachIsItsOwnAndStaysOnTheGrid) {
    const std::vector<std::vector<GlyphShape>> glyphs = allGlyphs();
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        ASSERT_FALSE(glyphs[i].empty()) << i;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(glyphs[i] == glyphs[j]) << i << " and " << j;
        }
        for (const GlyphShape& shape : glyphs[i]) {
            // A polygon names pixels, the others the corners between them.
            const int last =
                shape.kind == ShapeKind::Polygon ? forms::kGlyphGrid - 1 : forms::kGlyphGrid;
            for (const forms::GridPoint& point : shape.points) {
                EXPECT_TRUE(0 <= point.x && point.x <= last && 0 <= point.y && point.y <= last)
                    << i << ": " << point.x << "," << point.y;
            }
            if (shape.kind == ShapeKind::Polygon) {
                EXPECT_GE(shape.points.size(), 3u) << i;
            } else {
                ASSERT_EQ(shape.points.size(), 2u) << i;
                EXPECT_LT(shape.points[0].x, shape.points[1].x) << i;
                EXPECT_LT(shape.points[0].y, shape.points[1].y) << i;
            }
        }
    }
}

// The open directory's sheet stands in the folder: its lower part is hidden
// behind the blue front, drawn after it.
TEST(Glyphs, TheOpenFoldersSheetIsBehindItsFront) {
    const std::vector<GlyphShape> shapes = forms::folderGlyph(LineKind::Open);
    const auto isSheet = [](const GlyphShape& s) { return s.fill == GlyphColour::White; };
    const auto isFront = [](const GlyphShape& s) { return s.fill == GlyphColour::OpenFront; };
    const auto sheet = std::find_if(shapes.begin(), shapes.end(), isSheet);
    const auto front = std::find_if(shapes.begin(), shapes.end(), isFront);
    ASSERT_NE(sheet, shapes.end());
    ASSERT_NE(front, shapes.end());
    EXPECT_LT(sheet - shapes.begin(), front - shapes.begin());
    int frontTop = forms::kGlyphGrid;
    for (const forms::GridPoint& point : front->points) {
        frontTop = std::min(frontTop, point.y);
    }
    EXPECT_GT(sheet->points[1].y, frontTop);
}

// The network drive hangs on a cable two pixels wide, centred under the
// disk, as wide at every size the front ends scale it to.
TEST(Glyphs, TheNetworkDrivesCableIsCentredUnderItsDisk) {
    const std::vector<GlyphShape> shapes = forms::driveGlyph(DriveGlyph::Network);
    const GlyphShape& disk = shapes.front();
    ASSERT_EQ(disk.kind, ShapeKind::Box);
    const auto cable = std::find_if(shapes.begin(), shapes.end(), [&](const GlyphShape& s) {
        return s.kind == ShapeKind::Bar && s.points[0].y == disk.points[1].y;
    });
    ASSERT_NE(cable, shapes.end());
    EXPECT_EQ(cable->points[1].x - cable->points[0].x, 2);
    EXPECT_EQ(cable->points[0].x + cable->points[1].x, disk.points[0].x + disk.points[1].x);
}

} // namespace
