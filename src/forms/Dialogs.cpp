#include "forms/Dialogs.h"

#include "forms/Toolkit.h"
#include "rtl/Exceptions.h"

namespace zarkel {

void HandleException(const std::exception& error) {
    if (!forms::hasToolkit()) {
        return;
    }
    // The box itself must not raise out of the handler's catch: its own
    // failure ends here, as anything else a handler raises does.
    try {
        forms::toolkit().showErrorBox(rtl::messageOf(error));
    } catch (...) {
    }
}

} // namespace zarkel
