// What screen readers see of the windows: MSAA objects (IAccessible, which
// UI Automation also reads) for every control of a form's layout.
//
// A form's client object lists the controls of its layout table in table
// order, child id = table index + 1. The drawn ones (speed buttons, labels,
// group boxes, bevels) are simple children of that object: push buttons
// whose default action presses them, static texts, the link label as a link
// with its address and "Click here!", groupings and graphics. Each control
// with a window of its own answers WM_GETOBJECT itself with an object of
// ours, named from the table ("Base Name", "From", "To", "New directory
// name"): the system's standard object takes a field's name from a static
// window before it, and the labels here are drawn. The drive chooser and
// the directory list give their items with the texts shown, which one is
// chosen, and which line is the open directory; the progress bar gives its
// value.
//
// Default actions never run a handler inside the caller's request: they
// post the click a user would make, and the handler runs from the message
// loop.
#pragma once

#include <windows.h>

namespace zarkel {

class LayoutWindow;

// Registers a built form: from then on its window procedure and those of its
// control windows answer WM_GETOBJECT with answerWindowObject and
// answerControlObject. The form must outlive its window, and its window
// procedure calls forgetAccessible when the window goes; objects a client
// still holds afterwards fail their calls.
void makeAccessible(const LayoutWindow& form);
void forgetAccessible(HWND form);

// The answer to WM_GETOBJECT for a registered form's window and for one of
// its control windows (found by its control id); 0 when the request is for
// something else, which the window's default handling then answers.
LRESULT answerWindowObject(HWND form, WPARAM wParam, LPARAM lParam);
LRESULT answerControlObject(HWND control, WPARAM wParam, LPARAM lParam);

// Makes a message or error box answer WM_GETOBJECT, in a procedure of its
// own in front of the box's: a dialog named by its
// caption and described by its text, with its parts as children: the text,
// the error icon (named "Error") and "OK", which its default action presses.
// (Wine's standard object of such a window gives children that answer no
// IAccessible call.)
void makeBoxAccessible(HWND box);

} // namespace zarkel
