// Answers the program's modal boxes from a timer while the code under test
// waits inside one, and reads what a box shows.
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <deque>
#include <functional>

// What a box showed while it was open.
struct BoxSeen {
    bool found = false;
    QString objectName;
    QString title;
    QString text;
    Qt::TextFormat textFormat = Qt::AutoText;
    bool wordWrap = false;
    int textWidth = 0;
    int textHeight = 0;
    int lineHeight = 0;
    QStringList buttons;
    bool okDefault = false;
    bool okHasFocus = false;
    bool hasIcon = false;
    Qt::WindowModality modality = Qt::NonModal;
    QRect frame;
    QAccessible::Role role = QAccessible::NoRole;
    QString accessibleText;
    // How many of the names and descriptions a screen reader reads of the
    // box and its parts hold the text.
    int textReadings = 0;
};

inline BoxSeen describeBox(QWidget* box) {
    BoxSeen seen;
    seen.found = true;
    seen.objectName = box->objectName();
    seen.title = box->windowTitle();
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("Text"))) {
        seen.text = label->text();
        seen.textFormat = label->textFormat();
        seen.wordWrap = label->wordWrap();
        seen.textWidth = label->width();
        seen.textHeight = label->height();
        seen.lineHeight = label->fontMetrics().height();
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label)) {
            seen.accessibleText = accessible->text(QAccessible::Name);
        }
    }
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        seen.buttons << button->text();
        if (button->text() == QLatin1String("OK")) {
            seen.okDefault = button->isDefault();
            seen.okHasFocus = button->hasFocus();
        }
    }
    if (auto* icon = box->findChild<QLabel*>(QStringLiteral("Icon"))) {
        seen.hasIcon = !icon->pixmap().isNull();
    }
    seen.modality = box->windowModality();
    seen.frame = box->frameGeometry();
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box)) {
        seen.role = accessible->role();
        QList<QAccessibleInterface*> parts{accessible};
        for (int i = 0; i < accessible->childCount(); ++i) {
            parts << accessible->child(i);
        }
        for (QAccessibleInterface* part : parts) {
            for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description}) {
                if (!seen.text.isEmpty() && part && part->text(kind) == seen.text) {
                    ++seen.textReadings;
                }
            }
        }
    }
    return seen;
}

// Presses a box's "OK" button with the mouse.
inline void pressOk(QWidget* box) {
    if (auto* ok = box->findChild<QPushButton*>(QStringLiteral("OK"))) {
        QTest::mouseClick(ok, Qt::LeftButton);
    }
}

// Closes a box as its close button would.
inline void rejectBox(QWidget* box) {
    if (auto* dialog = qobject_cast<QDialog*>(box)) {
        dialog->reject();
    } else {
        box->close();
    }
}

// Answers modal boxes from a timer: each box that opens is handed to the
// next queued answer, or dismissed with its "OK" button when none is queued.
// A box is answered as a person would, once it has the keyboard (on a busy
// machine its activation may come some time after it shows); one that is
// never activated is answered all the same after graceMs, so that the test
// fails instead of hanging.
class ModalBoxWatcher : public QObject {
public:
    using Answer = std::function<void(QWidget* box)>;

    explicit ModalBoxWatcher(QObject* parent = nullptr, int graceMs = 5000)
        : QObject(parent), m_graceMs(graceMs) {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(10);
    }

    void answer(Answer next) { m_answers.push_back(std::move(next)); }
    // Answers no further box.
    void stop() { m_timer.stop(); }

protected:
    // Called with each box as it is about to be answered.
    virtual void opened(QWidget* box) { (void)box; }

    // A dialog that is opened again is the same widget: it counts as a new
    // box once it has been hidden.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched == m_current) {
            watched->removeEventFilter(this);
            m_current = nullptr;
        }
        return false;
    }

private:
    void poll() {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible() || box == m_current) {
            return;
        }
        if (QApplication::activeWindow() != box) {
            if (m_waitingFor != box) {
                m_waitingFor = box;
                m_waitingSince.start();
            }
            if (!m_waitingSince.hasExpired(m_graceMs)) {
                return;
            }
        }
        m_waitingFor = nullptr;
        m_current = box;
        box->installEventFilter(this);
        opened(box);
        Answer next = m_answers.empty() ? Answer(&pressOk) : m_answers.front();
        if (!m_answers.empty()) {
            m_answers.pop_front();
        }
        next(box);
    }

    int m_graceMs;
    QTimer m_timer;
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_waitingFor;
    QElapsedTimer m_waitingSince;
    std::deque<Answer> m_answers;
};

// Hands the first modal box that opens to action once it has the keyboard.
// A box that is still there after the deadline is closed, so that a failing
// test does not hang; gaveUp tells that it happened, also when no box opened
// at all.
inline void whenBoxOpens(QObject* context, std::function<void(QWidget*)> action,
                         bool* gaveUp = nullptr, int timeoutMs = 5000) {
    auto* watcher = new ModalBoxWatcher(context, timeoutMs);
    watcher->answer([watcher, action](QWidget* box) {
        watcher->stop();
        watcher->deleteLater();
        action(box);
    });
    QTimer::singleShot(timeoutMs, watcher, [watcher, gaveUp] {
        if (gaveUp) {
            *gaveUp = true;
        }
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        }
        watcher->deleteLater();
    });
}
