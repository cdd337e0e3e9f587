// A window's layout made of a test's own controls, for the rules that work
// on any table (tab order, the plan).
#pragma once

#include "forms/WindowLayout.h"

#include <vector>

namespace testing_support {

// A window named name holding controls; controls must outlive the layout.
inline forms::WindowLayout layoutOf(const char* name, const std::vector<forms::Control>& controls) {
    return {name,
            "TWindow",
            "",
            100,
            100,
            forms::BorderStyle::bsSingle,
            forms::biNone,
            forms::FormStyle::fsNormal,
            forms::Position::poDesigned,
            0,
            0,
            forms::kWindowFont,
            controls.data(),
            controls.size()};
}

} // namespace testing_support
