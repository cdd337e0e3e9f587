#include "win32/Modality.h"

#include "win32/Application.h"

#include <utility>
#include <vector>

namespace zarkel {

struct ModalState {
    HWND modal = nullptr;
    std::vector<HWND> disabled;
};

namespace {

std::function<void()> g_modalListener;
int g_modalDepth = 0;

BOOL CALLBACK collectEnabled(HWND window, LPARAM param) {
    auto* state = reinterpret_cast<ModalState*>(param);
    if (window != state->modal && IsWindowVisible(window) && IsWindowEnabled(window)) {
        state->disabled.push_back(window);
    }
    return TRUE;
}

void modalChanged() {
    if (g_modalListener) {
        g_modalListener();
    }
}

} // namespace

ModalState* beginModal(HWND modalWindow) {
    auto* state = new ModalState;
    state->modal = modalWindow;
    EnumThreadWindows(GetCurrentThreadId(), collectEnabled, reinterpret_cast<LPARAM>(state));
    for (HWND window : state->disabled) {
        EnableWindow(window, FALSE);
    }
    ++g_modalDepth;
    modalChanged();
    return state;
}

void endModal(ModalState* state) {
    for (auto it = state->disabled.rbegin(); it != state->disabled.rend(); ++it) {
        if (IsWindow(*it)) {
            EnableWindow(*it, TRUE);
        }
    }
    delete state;
    --g_modalDepth;
    modalChanged();
}

HWND windowToReactivate() {
    HWND active = GetActiveWindow();
    return active && isProgramWindow(active) ? active : nullptr;
}

void reactivate(HWND previous) {
    if (previous && IsWindowVisible(previous) && !Terminated()) {
        SetActiveWindow(previous);
    }
}

bool modalOpen() {
    return g_modalDepth > 0;
}

void setModalListener(std::function<void()> listener) {
    g_modalListener = std::move(listener);
}

} // namespace zarkel
