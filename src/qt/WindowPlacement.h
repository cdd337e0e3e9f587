// Where the program's windows and boxes open: centred on the screen by their
// outer size, frame included, the first time they are shown.
#pragma once

#include <QRect>

class QWidget;

namespace zarkel {

// Centres window on the screen area (its own screen when area is empty) the
// first time it is shown, by its outer size, frame included: left = (area
// width - window width) / 2, top likewise, whole numbers, each at least 0.
// Afterwards it stays wherever the user moves it.
void centreWhenFirstShown(QWidget* window, const QRect& area = QRect());

} // namespace zarkel
