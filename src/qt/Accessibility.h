// What screen readers are told a few of the program's widgets are, where
// their class alone would say it wrongly, and the windows a modal one
// disables.
#pragma once

class QAbstractItemView;
class QWidget;

namespace zarkel {

// Reads widget, a TLabel that opens an address, as a link whose press
// action clicks it.
void markAsLink(QWidget* widget);

// Reads widget, a message or error box, as an alert, read as a whole when
// it opens.
void markAsAlert(QWidget* widget);

// Reads list, the directory list, with an object of the program's own for
// each line (ListAccessible.h).
void markAsDirectoryList(QAbstractItemView* list);

// Each before anything asks for the widget's accessible interface, which is
// made once and kept.

// Disables window, a top-level window of the program, while a modal window
// (a box, the new-directory dialog) blocks it, as the system disables the
// windows behind a modal one, and enables it again when the modal window
// goes. Qt only keeps the keyboard and the pointer from a blocked window;
// disabled, its controls read as unavailable to screen readers and their
// accessible actions (Press, the chooser's drop-down, the link's Jump) do
// nothing, as the programmatic clicks behind them do nothing on a disabled
// widget. The window looks as it did, and its focus returns to the control
// that had it.
void disableWhileBlocked(QWidget* window);

} // namespace zarkel
