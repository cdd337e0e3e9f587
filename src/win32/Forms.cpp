#include "forms/Forms.h"

#include "win32/DrivDir1.h"
#include "win32/Progress.h"
#include "win32/main.h"

namespace zarkel {

// The two tool windows are owned by the main window.
Forms::Forms() {
    m_forms.create(Form1);
    m_forms.create(OKRightDlg, Form1->Handle());
    m_forms.create(Form2, Form1->Handle());
}

} // namespace zarkel
