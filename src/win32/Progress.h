// The progress window: a small borderless window that stays on top while a
// batch runs and shows how far it has come. It has no code of its own
// beyond keeping its place among the windows: the batch run shows it, sets
// its bar and hides it again.
#pragma once

#include "win32/LayoutWindow.h"

class TForm2 : public zarkel::LayoutWindow {
public:
    // Created hidden. owner is the main window.
    explicit TForm2(HWND owner = nullptr);
    ~TForm2() override;

    HWND ProgressBar1 = nullptr;

    // Shows the window without waiting, brings it to the front and makes it
    // the active window.
    void Show();
    // Hides the window; it keeps its bar's settings.
    void Close();

    // ProgressBar1.Position; the batch run sets the bar through the
    // toolkit (Toolkit.h).
    void SetPosition(int value);
    int Position() const;

    // The main window was minimised: hide along with it, to come back when
    // it is restored. Does nothing while the window is hidden.
    void hideWithMainWindow();
    // The main window was restored: come back if it was hidden with it.
    void restoreWithMainWindow();

protected:
    LRESULT handleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void updateStaysOnTop();

    bool m_applicationActive = true;
    bool m_onTop = true;
    bool m_hiddenWithMainWindow = false;
};

// The progress window, created by the program body.
extern TForm2* Form2;
