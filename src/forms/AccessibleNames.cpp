#include "forms/AccessibleNames.h"

namespace forms {

Role roleOf(const Control& control) {
    if (control.accessibleRole == AccessibleRole::Link) {
        return Role::Link;
    }
    switch (control.controlClass) {
    case ControlClass::TSpeedButton:
    case ControlClass::TButton:
        return Role::PushButton;
    case ControlClass::TGroupBox:
        return Role::Grouping;
    case ControlClass::TDriveComboBox:
        return Role::ComboBox;
    case ControlClass::TDirectoryListBox:
        return Role::List;
    case ControlClass::TEdit:
        return Role::Text;
    case ControlClass::TLabel:
        return Role::StaticText;
    case ControlClass::TBevel:
        return Role::Graphic;
    case ControlClass::TProgressBar:
        return Role::ProgressBar;
    }
    return Role::Graphic;
}

std::optional<std::string> accessibleName(const Control& control) {
    if (control.accessibleName) {
        return std::string(control.accessibleName);
    }
    if (!control.caption || control.controlClass == ControlClass::TEdit) {
        return std::nullopt;
    }
    const std::string caption = control.caption;
    const std::size_t first = caption.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::nullopt;
    }
    return caption.substr(first, caption.find_last_not_of(' ') - first + 1);
}

const char* defaultActionOf(const Control& control) {
    if (control.accessibleRole == AccessibleRole::Link) {
        return "Jump";
    }
    switch (control.controlClass) {
    case ControlClass::TSpeedButton:
    case ControlClass::TButton:
        return "Press";
    default:
        return nullptr;
    }
}

} // namespace forms
