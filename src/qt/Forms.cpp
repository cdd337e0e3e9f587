#include "qt/Forms.h"

#include "forms/CreateForm.h"
#include "qt/DrivDir1.h"
#include "qt/Progress.h"
#include "qt/main.h"

namespace zarkel {

using forms::createForm;
using forms::freeForm;

Forms::Forms() {
    createForm(m_form1, Form1);
    createForm(m_okRightDlg, OKRightDlg, Form1);
    createForm(m_form2, Form2, Form1);
}

Forms::~Forms() {
    freeForm(m_form2, Form2);
    freeForm(m_okRightDlg, OKRightDlg);
    freeForm(m_form1, Form1);
}

} // namespace zarkel
