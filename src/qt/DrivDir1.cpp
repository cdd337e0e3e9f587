#include "qt/DrivDir1.h"

#include "creation/Operations.h"
#include "qt/Application.h"
#include "qt/Controls.h"
#include "qt/WindowBuilder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

TOKRightDlg* OKRightDlg = nullptr;

TOKRightDlg::TOKRightDlg(QWidget* parent) : QDialog(parent) {
    const zarkel::BuiltWindow built = zarkel::buildWindow(this, forms::newDirDialogLayout, {});
    OKBtn = built.get<QPushButton>("OKBtn");
    CancelBtn = built.get<QPushButton>("CancelBtn");
    Bevel1 = built.get<TBevel>("Bevel1");
    Edit1 = built.get<QLineEdit>("Edit1");
    setModal(true);
    setSizeGripEnabled(false);
}

int TOKRightDlg::ShowModal() {
    // Already open: a press of "NEW..." that reached the program while the
    // dialog opened (a screen reader's action on the button runs its click
    // from a timer, which the dialog's modality does not hold back) leaves
    // the open dialog as it is; asked again, QDialog would refuse the
    // nested loop, and hiding the dialog afterwards would cancel it.
    if (zarkel::Terminated() || isVisible()) {
        return creation::mrCancel;
    }
    const QPointer<QWidget> previous = QApplication::activeWindow();
    // Stays the result when the loop ends without a button: the
    // application was asked to end.
    setResult(creation::mrCancel);
    const int result = exec();
    if (isVisible()) {
        hide();
    }
    if (previous && previous->isVisible() && !zarkel::Terminated()) {
        previous->activateWindow();
    }
    return result == creation::mrOk ? creation::mrOk : creation::mrCancel;
}

void TOKRightDlg::reject() {
    // Esc and a close request end the dialog as "Cancel" does.
    done(creation::mrCancel);
}

void TOKRightDlg::setVisible(bool visible) {
    if (!visible || isVisible()) {
        QDialog::setVisible(visible);
        return;
    }
    // On showing, QDialog hands its focus widget a focus-in as if reached
    // with Tab, and a field selects all its text on that. The field is to
    // keep the caret and selection it had when the dialog last closed.
    const int cursor = Edit1->cursorPosition();
    const int start = Edit1->selectionStart();
    const int length = Edit1->selectionLength();
    QDialog::setVisible(true);
    if (start < 0) {
        Edit1->deselect();
        Edit1->setCursorPosition(cursor);
    } else if (cursor == start) {
        Edit1->setSelection(start + length, -length);
    } else {
        Edit1->setSelection(start, length);
    }
}

void TOKRightDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first time, the focus starts on the first control in tab order,
    // "OK"; later, on the control that had it when the dialog closed.
    if (!focusWidget()) {
        OKBtn->setFocus(Qt::ActiveWindowFocusReason);
    }
}
