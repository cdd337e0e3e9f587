// What the window tests share: the three windows created as the program
// body creates them, in a temporary working directory, and a watcher that
// answers every modal box from a timer while the code under test waits in
// it.
#pragma once

#include "Application.h"
#include "DrivDir1.h"
#include "FormBuilder.h"
#include "Progress.h"
#include "main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>

// Prepares the application as the program body does before it creates the
// windows.
inline void prepareApplication() {
    zarkel::UseClassicStyle();
    zarkel::Initialize();
    zarkel::SetTitle(QStringLiteral("Zarkel"));
}

// Types text into widget key by key, as a keyboard would; characters
// beyond ASCII arrive as the text of their key event.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// True when no top-level window is on screen.
inline bool noWindowVisible() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            return false;
        }
    }
    return true;
}

// The three windows, created in the program body's order, in a fresh
// temporary directory that is the current directory while they live.
class Program {
public:
    Program() : m_previousDir(QDir::currentPath()) {
        QDir::setCurrent(m_dir.path());
        m_form1 = std::make_unique<TForm1>();
        Form1 = m_form1.get();
        m_dialog = std::make_unique<TOKRightDlg>(Form1);
        OKRightDlg = m_dialog.get();
        m_form2 = std::make_unique<TForm2>(Form1);
        Form2 = m_form2.get();
    }
    ~Program() {
        Form2 = nullptr;
        m_form2.reset();
        OKRightDlg = nullptr;
        m_dialog.reset();
        Form1 = nullptr;
        m_form1.reset();
        QDir::setCurrent(m_previousDir);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The temporary directory the windows started in.
    QString path() const { return QDir(m_dir.path()).canonicalPath(); }
    bool exists(const QString& name) const { return QDir(path()).exists(name); }
    // The entries of the temporary directory, sorted.
    QStringList entries() const {
        return QDir(path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                      QDir::Name);
    }

    // Shows the main window and waits until it is the active window.
    bool showMain() {
        Form1->show();
        Form1->activateWindow();
        return QTest::qWaitForWindowActive(Form1);
    }

private:
    QString m_previousDir;
    QTemporaryDir m_dir;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TOKRightDlg> m_dialog;
    std::unique_ptr<TForm2> m_form2;
};

// A modal box as the watcher found it.
struct Box {
    QString objectName;
    QString title;
    QString text;
    bool progressVisible = false;
    bool progressOnTop = false;
    int progressValue = -1;
};

// Answers modal boxes from a timer: each box that opens is recorded and
// handed to the next queued answer, or dismissed with its "OK" button when
// none is queued.
class BoxWatcher : public QObject {
public:
    using Answer = std::function<void(QWidget* box)>;

    BoxWatcher() {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(10);
    }

    void answer(Answer next) { m_answers.push_back(std::move(next)); }

    const QList<Box>& boxes() const { return m_boxes; }
    QStringList texts() const {
        QStringList result;
        for (const Box& box : m_boxes) {
            result << box.text;
        }
        return result;
    }

    static void pressOk(QWidget* box) {
        if (auto* ok = box->findChild<QPushButton*>(QStringLiteral("OK"))) {
            QTest::mouseClick(ok, Qt::LeftButton);
        }
    }

protected:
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
        // Answered as a person would, once the box has the keyboard (on a
        // busy machine its activation may come some time after it shows). A
        // box that is never activated is answered all the same after a
        // while, so that the test fails instead of hanging.
        if (QApplication::activeWindow() != box) {
            if (m_waitingFor != box) {
                m_waitingFor = box;
                m_waitingSince.start();
            }
            if (!m_waitingSince.hasExpired(5000)) {
                return;
            }
        }
        m_waitingFor = nullptr;
        m_current = box;
        box->installEventFilter(this);
        Box seen;
        seen.objectName = box->objectName();
        seen.title = box->windowTitle();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("Text"))) {
            seen.text = label->text();
        }
        if (Form2) {
            seen.progressVisible = Form2->isVisible();
            seen.progressOnTop = Form2->StaysOnTop();
            seen.progressValue = Form2->ProgressBar1->value();
        }
        m_boxes << seen;
        Answer next = m_answers.empty() ? Answer(&BoxWatcher::pressOk) : m_answers.front();
        if (!m_answers.empty()) {
            m_answers.pop_front();
        }
        next(box);
    }

    QTimer m_timer;
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_waitingFor;
    QElapsedTimer m_waitingSince;
    std::deque<Answer> m_answers;
    QList<Box> m_boxes;
};
