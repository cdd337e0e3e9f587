// The program's three windows for as long as it runs: created once, in the
// program body's order, and freed in the reverse order.
#pragma once

#include "forms/Toolkit.h"

#include <memory>
#include <utility>
#include <vector>

namespace forms {

// Application.CreateForm for any front end: each window is made, kept for as
// long as the stack lives and reachable through its global meanwhile. The
// end of the stack frees the windows in the reverse order of their making,
// each one's global cleared before it goes; so does a window that cannot be
// made, for those made before it, when the stack is a member of the holder
// whose constructor raised.
class WindowStack {
public:
    WindowStack() = default;
    ~WindowStack() {
        while (!m_held.empty()) {
            m_held.pop_back();
        }
    }
    WindowStack(const WindowStack&) = delete;
    WindowStack& operator=(const WindowStack&) = delete;

    // Makes a window of WindowClass from arguments and sets global to it. A
    // window that raises while it is made leaves global and the stack as they
    // were.
    template <typename WindowClass, typename... Arguments>
    void create(WindowClass*& global, Arguments&&... arguments) {
        // Room first, so that keeping the window made cannot fail.
        m_held.reserve(m_held.size() + 1);
        auto held = std::make_unique<Held<WindowClass>>(global);
        held->form = std::make_unique<WindowClass>(std::forward<Arguments>(arguments)...);
        global = held->form.get();
        m_held.push_back(std::move(held));
    }

private:
    struct Entry {
        virtual ~Entry() = default;
    };

    template <typename WindowClass> struct Held final : Entry {
        explicit Held(WindowClass*& global) : global(global) {}
        ~Held() override {
            if (form) {
                global = nullptr;
                form.reset();
            }
        }

        WindowClass*& global;
        std::unique_ptr<WindowClass> form;
    };

    std::vector<std::unique_ptr<Entry>> m_held;
};

} // namespace forms

namespace zarkel {

// The three windows: the main window, then the new-directory dialog and the
// progress window, which belong to it, each reachable through its global
// (Form1, OKRightDlg, Form2) while the holder lives. The toolkit in use
// (Toolkit.h) creates them. Its end frees them in the reverse order and
// clears the globals. A window that cannot be created raises; those made
// before it are freed.
class WindowSet {
public:
    WindowSet() { forms::toolkit().createWindows(m_windows); }

private:
    forms::WindowStack m_windows;
};

} // namespace zarkel
