// Finding the handler a control's event calls, by the name its layout
// table gives.
//
// Each front end keeps its handlers in a map from name to callable of its
// own kind and binds them to its controls itself; the lookup is the same
// for both.
#pragma once

#include "forms/WindowLayout.h"

#include <stdexcept>
#include <string>

namespace forms {

// The handler the control's event calls, from handlers (a map from handler
// name to a callable); nullptr for a control that raises no event. control is
// a table row or its planned record (WindowPlan.h). Raises
// std::logic_error when the map has no handler of that name or an empty one:
// a window whose table names a handler it does not give is a fault of the
// program, found when the window is built.
template <typename HandlerMap, typename Row>
const typename HandlerMap::mapped_type* findHandler(const HandlerMap& handlers,
                                                    const Row& control) {
    if (control.event == Event::None || !control.handler) {
        return nullptr;
    }
    const auto found = handlers.find(control.handler);
    if (found == handlers.end() || !found->second) {
        throw std::logic_error(std::string("no handler named ") + control.handler + " for " +
                               control.name);
    }
    return &found->second;
}

// The main window's handlers by the names its table gives, each calling the
// window's member of that name with the control that raised the event.
template <typename HandlerMap, typename MainWindow>
HandlerMap mainWindowHandlers(MainWindow* window) {
    return {
        {"BaseDirClick", [window](auto sender) { window->BaseDirClick(sender); }},
        {"ExitClick", [window](auto sender) { window->ExitClick(sender); }},
        {"ProcessIt", [window](auto sender) { window->ProcessIt(sender); }},
        {"SurfIt", [window](auto sender) { window->SurfIt(sender); }},
        {"DrvCmbChng", [window](auto sender) { window->DrvCmbChng(sender); }},
    };
}

} // namespace forms
