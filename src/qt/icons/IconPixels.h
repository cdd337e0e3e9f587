// Written by make_icons.py from the drawings of form1.png and zarkel.png:
// each icon is 32 rows of 32 letters, one of kIconColours per pixel, "."
// for a transparent one.
#pragma once

namespace zarkel::icons {

// One row of the source per row of pixels.
// clang-format off

struct IconColour {
    // The key that the icon rows use. "." has no entry, so code drawing a row must deal with it
    // before searching this table.
    char letter;
    // Red, green and blue from the high byte down, as 0xRRGGBB: 'o' is 0x808000, half red and half
    // green with no blue. There is no alpha byte, and 0 is the black of 'k', not transparency.
    unsigned rgb;
};

// The sixteen standard colours.
inline constexpr IconColour kIconColours[16] = {
    {'k', 0x000000u},
    {'m', 0x800000u},
    {'g', 0x008000u},
    {'o', 0x808000u},
    {'n', 0x000080u},
    {'p', 0x800080u},
    {'t', 0x008080u},
    {'s', 0xC0C0C0u},
    {'a', 0x808080u},
    {'r', 0xFF0000u},
    {'l', 0x00FF00u},
    {'y', 0xFFFF00u},
    {'b', 0x0000FFu},
    {'f', 0xFF00FFu},
    {'c', 0x00FFFFu},
    {'w', 0xFFFFFFu},
};

// Three small folders climbing from lower left to upper right, marked 1 in navy, 2 in green and 3
// in red. Index the row first, then the column, both from 0 at the top left: [6][23] is 'r', the
// top of the 3, hence 0xFF0000. The compiler refuses a 33rd row, but a dropped row leaves a null
// pointer at the end and a short row goes unnoticed, so keep both counts at 32.
inline constexpr const char* kMainWindowIcon[32] = {
    "................................",
    "................................",
    "..................kkkkk.........",
    "..................kwyyk.........",
    ".................kkkkkkkkkkkkkk.",
    ".................kwwwwwwwwwwwwk.",
    ".................kwyyyyrrryyyok.",
    ".................kwyyyyyyryyyok.",
    ".................kwyyyyyrryyyok.",
    ".................kwyyyyyyryyyok.",
    ".................kwyyyyrrryyyok.",
    "..........kkkkk..kwoooooooooook.",
    "..........kwyyk..kkkkkkkkkkkkkk.",
    ".........kkkkkkkkkkkkkk.........",
    ".........kwwwwwwwwwwwwk.........",
    ".........kwyyyygggyyyok.........",
    ".........kwyyyyyygyyyok.........",
    ".........kwyyyygggyyyok.........",
    ".........kwyyyygyyyyyok.........",
    ".........kwyyyygggyyyok.........",
    "..kkkkk..kwoooooooooook.........",
    "..kwyyk..kkkkkkkkkkkkkk.........",
    ".kkkkkkkkkkkkkk.................",
    ".kwwwwwwwwwwwwk.................",
    ".kwyyyyynyyyyok.................",
    ".kwyyyynnyyyyok.................",
    ".kwyyyyynyyyyok.................",
    ".kwyyyyynyyyyok.................",
    ".kwyyyynnnyyyok.................",
    ".kwoooooooooook.................",
    ".kkkkkkkkkkkkkk.................",
    "................................",
};

// One folder across the full width, its body in rows 5 to 28, with 1, 2 and 3 side by side in rows
// 13 to 20. White along the top and left and olive along the bottom and right give it a raised
// edge. It shares the colour table and the row-first indexing with the icon above.
inline constexpr const char* kApplicationIcon[32] = {
    "................................",
    "................................",
    "................................",
    ".kkkkkkkkkkk....................",
    ".kwyyyyyyyyk....................",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk",
    "kwyyyyyyyyyyyyyyyyyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyyyyyyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyyyyyyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyyyyyyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyyyyyyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyyyyyyyyyyyyyyyyyok",
    "kwyyyyyynnyyyygggyyyrrrryyyyyyok",
    "kwyyyyynnnyyyggyggyyyyyrryyyyyok",
    "kwyyyynnnnyyyyyyggyyyyyrryyyyyok",
    "kwyyyyyynnyyyyyggyyyyrrryyyyyyok",
    "kwyyyyyynnyyyyggyyyyyyyrryyyyyok",
    "kwyyyyyynnyyyggyyyyyyyyrryyyyyok",
    "kwyyyyyynnyyyggyyyyyyyyrryyyyyok",
    "kwyyyynnnnnyygggggyyrrrryyyyyyok",
    "kwyyyyyyyyyyyyyyyyyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyyyyyyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyyyyyyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyyyyyyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyyyyyyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyyyyyyyyyyyyyyyyyok",
    "kwoooooooooooooooooooooooooooook",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "................................",
    "................................",
    "................................",
};

// clang-format on

} // namespace zarkel::icons
