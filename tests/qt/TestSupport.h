// What the window tests share: the three windows created as the program
// body creates them, in a temporary working directory, and a watcher that
// answers every modal box from a timer while the code under test waits in
// it.
#pragma once

#include "ModalBox.h"
#include "forms/WindowSet.h"
#include "qt/Application.h"
#include "qt/Controls.h"
#include "qt/DrivDir1.h"
#include "qt/Progress.h"
#include "qt/StyleAndFonts.h"
#include "qt/WindowBuilder.h"
#include "qt/main.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <memory>
#include <optional>

// Prepares the application as the program body does before it creates the
// windows.
inline void prepareApplication() {
    zarkel::useClassicStyle();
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

// What the user does in the main window and the new-directory dialog, by
// what the controls say rather than by their names in the layout.
inline void clickStart() {
    QTest::mouseClick(Form1->SpeedButton2, Qt::LeftButton);
}

inline void clickNew() {
    QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton);
}

inline void clickExit() {
    QTest::mouseClick(Form1->SpeedButton3, Qt::LeftButton);
}

inline void typeBaseName(const QString& name) {
    typeText(Form1->Edit1, name);
}

// Types from into "From" and to into "To".
inline void typeRange(const QString& from, const QString& to) {
    typeText(Form1->Edit2, from);
    typeText(Form1->Edit3, to);
}

// Types into the new-directory dialog's name field.
inline void typeNewName(const QString& name) {
    typeText(OKRightDlg->Edit1, name);
}

// Waits until no top-level window is on screen, and then tells whether
// none is left at all.
inline bool windowsGone() {
    const bool hidden = QTest::qWaitFor([] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible()) {
                return false;
            }
        }
        return true;
    });
    return hidden && QApplication::topLevelWidgets().isEmpty();
}

// The three windows, created in the program body's order, in a fresh
// temporary directory that is the current directory while they live.
class Program {
public:
    Program() : m_previousDir(QDir::currentPath()) {
        QDir::setCurrent(m_dir.path());
        m_forms.emplace();
    }
    ~Program() {
        m_forms.reset();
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
    // The windows as the program body creates and frees them.
    std::optional<zarkel::WindowSet> m_forms;
};

// A modal box as the watcher found it, with the progress window's state
// while it was open.
struct Box : BoxSeen {
    bool progressVisible = false;
    bool progressOnTop = false;
    int progressValue = -1;
};

// Answers the program's modal boxes (see ModalBoxWatcher) and records each.
class BoxWatcher : public ModalBoxWatcher {
public:
    const QList<Box>& boxes() const { return m_boxes; }
    QStringList texts() const {
        QStringList result;
        for (const Box& box : m_boxes) {
            result << box.text;
        }
        return result;
    }

    static void pressOk(QWidget* box) { ::pressOk(box); }

protected:
    void opened(QWidget* box) override {
        Box seen;
        static_cast<BoxSeen&>(seen) = describeBox(box);
        if (Form2) {
            seen.progressVisible = Form2->isVisible();
            seen.progressOnTop = Form2->StaysOnTop();
            seen.progressValue = Form2->ProgressBar1->value();
        }
        m_boxes << seen;
    }

private:
    QList<Box> m_boxes;
};
