#include "qt/Forms.h"

#include "qt/DrivDir1.h"
#include "qt/Progress.h"
#include "qt/main.h"

namespace zarkel {

namespace {

// The window is created, kept by its holder and reachable through its
// global.
template <typename Form>
void createForm(std::unique_ptr<Form>& holder, Form*& global, QWidget* parent = nullptr) {
    holder = std::make_unique<Form>(parent);
    global = holder.get();
}

template <typename Form> void freeForm(std::unique_ptr<Form>& holder, Form*& global) {
    global = nullptr;
    holder.reset();
}

} // namespace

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
