// The program's modal boxes: the message box every command reports through
// and the standard error box, as the toolkit's showMessage and showErrorBox
// describe them (forms/Toolkit.h), drawn in Dialogs.cpp; and the one way
// every handler runs (forms/Dialogs.h). Both boxes are windows of our own
// ("TMessageForm", "TErrorBox"), not MessageBox: that one plays a sound,
// takes an icon and disables its owner only.
#pragma once

#include "forms/Dialogs.h"

#include <string>
#include <windows.h>

namespace zarkel {

// The toolkit's message box.
void ShowMessage(const std::string& text);
// The toolkit's standard error box.
void showErrorBox(const std::string& message);

// Control ids inside a box: the text, the error icon and "OK" (IDOK).
constexpr int kBoxTextId = 100;
constexpr int kBoxIconId = 101;
constexpr int kBoxOkId = IDOK;

// Registers the boxes' window classes; Initialize calls it.
void registerBoxClasses();

} // namespace zarkel
