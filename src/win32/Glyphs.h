// The small pictures of the drive chooser and the directory list, drawn with
// GDI at any size (designed on a 16 x 16 grid).
#pragma once

#include "chooser/DirectoryLines.h"
#include "chooser/DriveItems.h"

#include <windows.h>

namespace zarkel {

// A drive of that kind in the square of side size at (left, top).
void drawDriveGlyph(HDC dc, int left, int top, int size, chooser::DriveGlyph glyph);

// A folder: open for the lines on the path, open with a sheet for the open
// directory, closed for a subdirectory.
void drawFolderGlyph(HDC dc, int left, int top, int size, chooser::LineKind kind);

} // namespace zarkel
