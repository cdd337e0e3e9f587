#include "win32/Forms.h"

#include "win32/DrivDir1.h"
#include "win32/Progress.h"
#include "win32/main.h"

namespace zarkel {

namespace {

// The window is created, kept by its holder and reachable through its
// global.
template <typename Form, typename... Arguments>
void createForm(std::unique_ptr<Form>& holder, Form*& global, Arguments... arguments) {
    holder = std::make_unique<Form>(arguments...);
    global = holder.get();
}

template <typename Form> void freeForm(std::unique_ptr<Form>& holder, Form*& global) {
    global = nullptr;
    holder.reset();
}

} // namespace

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
