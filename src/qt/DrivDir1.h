// The new-directory dialog: the user types the name of one new directory
// for "NEW...". It has no code of its own: its buttons close it with a modal
// result and the command reads its field. It lives as long as the program,
// so the field keeps its text, and the focus, caret and selection stay as
// they were, between uses.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TBevel;

class TOKRightDlg : public QDialog {
    Q_OBJECT

public:
    // Created hidden. parent is the main window.
    explicit TOKRightDlg(QWidget* parent = nullptr);

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    TBevel* Bevel1 = nullptr;
    QLineEdit* Edit1 = nullptr;

    // Shows the dialog modally and returns its modal result once it closes:
    // 1 for "OK" or Enter on the field or on "OK"; 2 for "Cancel", Enter on
    // "Cancel", Esc, a close request, or the application ending. The
    // window that was active before is activated again afterwards.
    int ShowModal();

    void setVisible(bool visible) override;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The new-directory dialog, created by the program body.
extern TOKRightDlg* OKRightDlg;
