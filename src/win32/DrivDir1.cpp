#include "DrivDir1.h"

#include "Application.h"
#include "Operations.h"

#include <vector>

TOKRightDlg* OKRightDlg = nullptr;

TOKRightDlg::TOKRightDlg(HWND owner) : Form(forms::OKRightDlgLayout) {
    Build(owner, {});
    OKBtn = ControlWindow("OKBtn");
    CancelBtn = ControlWindow("CancelBtn");
    Edit1 = ControlWindow("Edit1");
}

int TOKRightDlg::ShowModal() {
    if (zarkel::Terminated()) {
        return creation::mrCancel;
    }
    HWND previous = GetActiveWindow();
    if (previous && !zarkel::isProgramWindow(previous)) {
        previous = nullptr;
    }
    ResetModalResult();
    m_closeRequested = false;
    zarkel::ModalState* modal = zarkel::beginModal(Handle());
    ShowForm(SW_SHOW);
    SetForegroundWindow(Handle());
    SetActiveWindow(Handle());
    RestoreFocus();

    while (ModalResultClicked() == 0 && !m_closeRequested && !zarkel::Terminated() &&
           zarkel::HandleMessage()) {
    }

    SaveFocus();
    // Enabled again before the dialog goes, so that the activation returns
    // to the program and not to another one.
    zarkel::endModal(modal);
    ShowWindow(Handle(), SW_HIDE);
    if (previous && IsWindowVisible(previous) && !zarkel::Terminated()) {
        SetActiveWindow(previous);
    }
    return ModalResultClicked() == creation::mrOk ? creation::mrOk : creation::mrCancel;
}

std::string TOKRightDlg::Edit1Text() const {
    const int length = GetWindowTextLengthA(Edit1);
    std::vector<char> text(std::size_t(length) + 1, '\0');
    GetWindowTextA(Edit1, text.data(), length + 1);
    return std::string(text.data());
}

LRESULT TOKRightDlg::HandleFormMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // A close request ends the dialog as "Cancel" does.
        m_closeRequested = true;
        return 0;
    }
    return DefaultMessage(message, wParam, lParam);
}
