// The small pictures of the drive chooser and the directory list, painted
// from the shape tables of forms/DrawnShapes.h (designed on a 16 x 16 grid).
#pragma once

#include "chooser/DirectoryLines.h"
#include "chooser/DriveItems.h"

#include <QIcon>

class QWidget;

namespace zarkel {

// A folder of the line's kind, size pixels square at device pixel ratio dpr:
// open for the lines on the path, open with a sheet for the open directory,
// closed for a subdirectory.
QIcon folderGlyph(chooser::LineKind kind, int size, qreal dpr);

// A drive of that kind at the design size, for the widget's device pixel
// ratio.
QIcon driveGlyph(chooser::DriveGlyph glyph, const QWidget& widget);

} // namespace zarkel
