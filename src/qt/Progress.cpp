#include "qt/Progress.h"

#include "qt/Controls.h"
#include "qt/WindowBuilder.h"
#include "qt/WindowFrame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QProgressBar>
#include <QWindow>

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QWidget(parent) {
    const zarkel::BuiltWindow built = zarkel::buildWindow(this, forms::progressWindowLayout, {});
    Bevel1 = built.get<TBevel>("Bevel1");
    Bevel2 = built.get<TBevel>("Bevel2");
    Bevel3 = built.get<TBevel>("Bevel3");
    ProgressBar1 = built.get<QProgressBar>("ProgressBar1");
    Label1 = built.get<TLabel>("Label1");

    // The window holds the keyboard focus itself when it is active.
    setFocusPolicy(Qt::StrongFocus);

    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState) { updateStaysOnTop(); });
    if (zarkel::onX11()) {
        // Kept on top through the window manager rather than by the widget's
        // flag (WindowFrame.h), so that the window comes back as the same X
        // window each time it is shown.
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
    }
    updateStaysOnTop();
}

void TForm2::Show() {
    m_hiddenWithMainWindow = false;
    showNotMinimised();
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void TForm2::Close() {
    m_hiddenWithMainWindow = false;
    hide();
}

void TForm2::hideWithMainWindow() {
    if (isVisible()) {
        m_hiddenWithMainWindow = true;
        hide();
    }
}

void TForm2::restoreWithMainWindow() {
    if (m_hiddenWithMainWindow) {
        m_hiddenWithMainWindow = false;
        // Without taking the activation from the main window being restored.
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        showNotMinimised();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

void TForm2::showNotMinimised() {
    // Always shown normal: a window manager that minimised the window along
    // with the main one leaves it minimised when it is hidden in that state,
    // and showing it so would minimise the whole program again.
    if (windowState().testFlag(Qt::WindowMinimized)) {
        if (!isVisible()) {
            // Qt maps the hidden window as soon as that state is cleared,
            // ahead of the Show event that gives it what it asks of the
            // window manager (out of the taskbar, on top or not): the X
            // server is held until Qt has shown it, so that the window
            // manager takes it up as shown, where it stands (WindowFrame.h).
            zarkel::mapWithCentredFrame(this, false);
        }
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    updateStaysOnTop();
    show();
}

bool TForm2::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        // Before Qt maps the window: it is mapped on top or not as it stands.
        zarkel::setStaysOnTopOnX11(this, m_onTop);
        break;
    case QEvent::WindowBlocked:
        m_blocked = true;
        updateStaysOnTop();
        break;
    case QEvent::WindowUnblocked:
        m_blocked = false;
        updateStaysOnTop();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TForm2::closeEvent(QCloseEvent* event) {
    // A close request (Alt+F4) only hides the window; the run goes on.
    m_hiddenWithMainWindow = false;
    QWidget::closeEvent(event);
}

void TForm2::updateStaysOnTop() {
    const bool onTop = !m_blocked && QGuiApplication::applicationState() == Qt::ApplicationActive;
    const bool x11 = zarkel::onX11();
    if (onTop == m_onTop && (x11 || windowHandle())) {
        return;
    }
    // Left until the window is shown again while a window manager holds it
    // minimised along with the main window: a change of its states then
    // (Qt rewrote them all, without the minimised one, when its flag
    // changed) was taken by a window manager (kwin) for a restore, of the
    // main window too.
    if (isVisible() && windowHandle() &&
        windowHandle()->windowStates().testFlag(Qt::WindowMinimized)) {
        return;
    }
    m_onTop = onTop;
    if (x11) {
        zarkel::setStaysOnTopOnX11(this, onTop);
    } else if (QWindow* window = windowHandle()) {
        // Changed on the native window in place: going through the widget's
        // flags would hide and re-create it.
        window->setFlag(Qt::WindowStaysOnTopHint, onTop);
    } else {
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    }
}
