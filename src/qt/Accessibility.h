// What screen readers are told a few of the program's widgets are, where
// their class alone would say it wrongly.
#pragma once

class QWidget;

namespace zarkel {

// Reads widget, a TLabel that opens an address, as a link whose press
// action clicks it.
void markAsLink(QWidget* widget);

// Reads widget, a message or error box, as an alert, read as a whole when
// it opens.
void markAsAlert(QWidget* widget);

// Both before anything asks for the widget's accessible interface, which is
// made once and kept.

} // namespace zarkel
