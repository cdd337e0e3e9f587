// The progress window: a small borderless window that stays on top while a
// batch runs and shows how far it has come. It has no code of its own
// beyond keeping its place among the windows: the batch run shows it, sets
// its bar and hides it again.
#pragma once

#include <QWidget>

class QProgressBar;
class TBevel;
class TLabel;

class TForm2 : public QWidget {
    Q_OBJECT

public:
    // Created hidden. parent is the main window: the progress window is one
    // of its tool windows.
    explicit TForm2(QWidget* parent = nullptr);

    TBevel* Bevel1 = nullptr;
    TBevel* Bevel2 = nullptr;
    TBevel* Bevel3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    TLabel* Label1 = nullptr;

    // Shows the window without waiting, brings it to the front and makes it
    // the active window.
    void Show();
    // Hides the window; it keeps its bar's settings.
    void Close();

    // The main window was minimised: hide along with it, to come back when
    // it is restored. Does nothing while the window is hidden.
    void hideWithMainWindow();
    // The main window was restored: come back if it was hidden with it.
    void restoreWithMainWindow();

    // True while the window is placed above every other window: only while
    // the program is the active application and none of its modal boxes is
    // open.
    bool StaysOnTop() const { return m_onTop; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows the window, never minimised.
    void showNotMinimised();
    void updateStaysOnTop();

    bool m_blocked = false;
    bool m_onTop = true;
    bool m_hiddenWithMainWindow = false;
};

// The progress window, created by the program body.
extern TForm2* Form2;
