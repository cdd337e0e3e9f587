// Application.CreateForm, for any front end: the window is created, kept by
// its holder for as long as the holder lives and reachable through its
// global meanwhile; freeForm clears the global, then frees the window.
#pragma once

#include <memory>

namespace forms {

template <typename Form, typename... Arguments>
void createForm(std::unique_ptr<Form>& holder, Form*& global, Arguments... arguments) {
    holder = std::make_unique<Form>(arguments...);
    global = holder.get();
}

template <typename Form> void freeForm(std::unique_ptr<Form>& holder, Form*& global) {
    global = nullptr;
    holder.reset();
}

} // namespace forms
