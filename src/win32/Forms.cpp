#include "win32/Forms.h"

#include "forms/CreateForm.h"
#include "win32/DrivDir1.h"
#include "win32/Progress.h"
#include "win32/main.h"

namespace zarkel {

using forms::createForm;
using forms::freeForm;

Forms::Forms() {
    try {
        createForm(m_form1, Form1);
        createForm(m_okRightDlg, OKRightDlg, Form1->Handle());
        createForm(m_form2, Form2, Form1->Handle());
    } catch (...) {
        free();
        throw;
    }
}

Forms::~Forms() {
    free();
}

void Forms::free() {
    freeForm(m_form2, Form2);
    freeForm(m_okRightDlg, OKRightDlg);
    freeForm(m_form1, Form1);
}

} // namespace zarkel
