#include "forms/TabOrder.h"

#include <algorithm>
#include <cstring>

namespace forms {

namespace {

void appendChildren(const WindowLayout& layout, const char* parentName,
                    std::vector<std::size_t>& chain) {
    std::vector<std::size_t> children;
    for (std::size_t i = 0; i < layout.controlCount; ++i) {
        const Control& control = layout.controls[i];
        if (std::strcmp(control.parent, parentName) == 0 && control.tabOrder >= 0) {
            children.push_back(i);
        }
    }
    std::stable_sort(children.begin(), children.end(), [&](std::size_t a, std::size_t b) {
        return layout.controls[a].tabOrder < layout.controls[b].tabOrder;
    });
    for (std::size_t i : children) {
        if (takesTab(layout.controls[i].controlClass)) {
            chain.push_back(i);
        }
        appendChildren(layout, layout.controls[i].name, chain);
    }
}

} // namespace

bool takesTab(ControlClass controlClass) {
    switch (controlClass) {
    case ControlClass::TEdit:
    case ControlClass::TButton:
    case ControlClass::TDriveComboBox:
    case ControlClass::TDirectoryListBox:
        return true;
    case ControlClass::TSpeedButton:
    case ControlClass::TGroupBox:
    case ControlClass::TLabel:
    case ControlClass::TBevel:
    case ControlClass::TProgressBar:
        return false;
    }
    return false;
}

std::vector<std::size_t> tabChain(const WindowLayout& layout) {
    std::vector<std::size_t> chain;
    appendChildren(layout, layout.name, chain);
    return chain;
}

} // namespace forms
