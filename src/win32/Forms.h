// The program's three windows for as long as it runs: created once, in the
// program body's order, and freed in the reverse order.
#pragma once

#include <memory>

class TForm1;
class TForm2;
class TOKRightDlg;

namespace zarkel {

// Application.CreateForm for the three windows: the main window, then the
// new-directory dialog and the progress window, which belong to it, each
// reachable through its global (Form1, OKRightDlg, Form2) while the holder
// lives. Its end frees them in the reverse order and clears the globals. A
// window that cannot be created raises; those made before it are freed.
class Forms {
public:
    Forms();
    ~Forms();
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

private:
    void free();

    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TOKRightDlg> m_okRightDlg;
    std::unique_ptr<TForm2> m_form2;
};

} // namespace zarkel
