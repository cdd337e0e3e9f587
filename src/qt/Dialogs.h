// The program's modal boxes, drawn with Qt Widgets: the message box every
// command reports through and the standard error box, as the toolkit's
// showMessage and showErrorBox describe them (forms/Toolkit.h); and the one
// way every handler runs (forms/Dialogs.h).
#pragma once

#include "forms/Dialogs.h"

#include <string>

namespace zarkel {

// The toolkit's message box.
void ShowMessage(const std::string& text);
// The toolkit's standard error box.
void showErrorBox(const std::string& message);

} // namespace zarkel
