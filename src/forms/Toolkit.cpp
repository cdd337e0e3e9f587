#include "forms/Toolkit.h"

#include <stdexcept>

namespace forms {

namespace {

Toolkit* current = nullptr;

} // namespace

void useToolkit(Toolkit* toolkit) {
    current = toolkit;
}

Toolkit& toolkit() {
    if (!current) {
        throw std::logic_error("no window toolkit in use");
    }
    return *current;
}

bool hasToolkit() {
    return current != nullptr;
}

} // namespace forms
