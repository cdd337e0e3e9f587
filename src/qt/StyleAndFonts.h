// How the program's windows look under Qt: the faces and fonts of the
// layouts, the widget style, and the progress bar filled in blocks.
#pragma once

#include "forms/WindowLayout.h"

#include <QFont>
#include <QString>

class QLineEdit;
class QProgressBar;
class QWidget;

namespace zarkel {

// The installed face that stands for a stored one: the face itself when it
// is installed, otherwise the closest of the faces we know at the design's
// pixel heights. "Default" stands for the platform's default dialog face.
QString fontFace(const char* storedName);

// The font of a layout: its face, its pixel height (scaled from 96 dpi to
// the desktop's logical dpi), underline. The colour is set on the palette.
QFont layoutFont(const forms::Font& font);

// The height of a line of text in font, in device-independent pixels.
int fontTextHeight(const QFont& font);

// A new QLineEdit in parent. A line edit lays its empty text out in the
// application's default font while it is being made, before it takes the
// font of its parent; for that moment the default font is the parent's, so
// that the line edit loads no font the window does not show.
QLineEdit* newLineEdit(QWidget* parent);

// Fills bar in blocks with a gap between them, as the standard progress
// control does, whatever style draws the rest of it.
void useBlockStyle(QProgressBar* bar);

// True when the user chose a widget style: -style on the command line or
// QT_STYLE_OVERRIDE in the environment.
bool styleChosenByUser(int argc, char** argv);

// Draws every widget with the built-in "Windows" style: classic raised
// buttons, two-tone bevels and a bar filled in blocks.
void useClassicStyle();

} // namespace zarkel
