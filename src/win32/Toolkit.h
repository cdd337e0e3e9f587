// The Win32 front end's toolkit (forms/Toolkit.h): the windows' controls
// found by their layout names, the boxes of Dialogs.h, the application's
// message dispatch and sound. Initialize puts it in use.
#pragma once

#include "forms/Toolkit.h"

namespace zarkel {

forms::Toolkit& windowToolkit();

} // namespace zarkel
