#include "forms/Forms.h"

#include "qt/DrivDir1.h"
#include "qt/Progress.h"
#include "qt/main.h"

namespace zarkel {

// The two tool windows are the main window's children.
Forms::Forms() {
    m_forms.create(Form1);
    m_forms.create(OKRightDlg, Form1);
    m_forms.create(Form2, Form1);
}

} // namespace zarkel
