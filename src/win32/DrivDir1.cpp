#include "win32/DrivDir1.h"

#include "creation/Operations.h"
#include "win32/Application.h"
#include "win32/Modality.h"
#include "win32/WindowText.h"

#include <vector>

TOKRightDlg* OKRightDlg = nullptr;

TOKRightDlg::TOKRightDlg(HWND owner) : LayoutWindow(forms::newDirDialogLayout) {
    build(owner, {});
    OKBtn = controlWindow("OKBtn");
    CancelBtn = controlWindow("CancelBtn");
    Edit1 = controlWindow("Edit1");
}

int TOKRightDlg::ShowModal() {
    if (zarkel::Terminated()) {
        return creation::mrCancel;
    }
    HWND previous = zarkel::windowToReactivate();
    resetModalResult();
    m_closeRequested = false;
    zarkel::ModalState* modal = zarkel::beginModal(Handle());
    showLayoutWindow(SW_SHOW);
    SetForegroundWindow(Handle());
    SetActiveWindow(Handle());

    while (modalResultClicked() == 0 && !m_closeRequested && !zarkel::Terminated() &&
           zarkel::HandleMessage()) {
    }

    // Enabled again before the dialog goes, so that the activation returns
    // to the program and not to another one.
    zarkel::endModal(modal);
    ShowWindow(Handle(), SW_HIDE);
    zarkel::reactivate(previous);
    return modalResultClicked() == creation::mrOk ? creation::mrOk : creation::mrCancel;
}

std::string TOKRightDlg::edit1Text() const {
    // The name ends at a NUL.
    return std::string(zarkel::windowText(Edit1).c_str());
}

LRESULT TOKRightDlg::handleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // A close request ends the dialog as "Cancel" does.
        m_closeRequested = true;
        return 0;
    }
    return defaultMessage(message, wParam, lParam);
}
