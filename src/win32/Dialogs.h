// The program's modal boxes (forms/Dialogs.h), drawn in Dialogs.cpp. Both
// are windows of our own ("TMessageForm", "TErrorBox"), not MessageBox:
// that one plays a sound, takes an icon and disables its owner only.
#pragma once

#include "forms/Dialogs.h"

#include <windows.h>

namespace zarkel {

// Control ids inside a box: the text, the error icon and "OK" (IDOK).
constexpr int kBoxTextId = 100;
constexpr int kBoxIconId = 101;
constexpr int kBoxOkId = IDOK;

// Registers the boxes' window classes; Initialize calls it.
void registerBoxClasses();

} // namespace zarkel
