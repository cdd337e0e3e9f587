// "Start!" and "NEW..." driven through the real windows in a temporary
// directory: typing into the fields, clicking the buttons, answering every
// box from a timer, then looking at the disk, the fields and the progress
// window. Also the progress window's place among the windows, the
// new-directory dialog's focus rules, the link label, and what screen
// readers can do with the main window while a box or the dialog is open.
#include "TestSupport.h"
#include "creation/Creation.h"
#include "forms/WindowLayout.h"
#include "qt/Controls.h"
#include "qt/Dialogs.h"
#include "qt/FileCtrls.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QUrl>
#include <QWindow>
#include <algorithm>

namespace {

// What the commands show: the texts themselves are the creation tests'.
const QString kToTooSmall = QString::fromUtf8(creation::kMsgToTooSmall);
const QString kToNotAboveFrom = QString::fromUtf8(creation::kMsgToNotAboveFrom);
const QString kBatchNameExists = QString::fromUtf8(creation::kMsgBatchNameExists);
const QString kCouldNotCreate = QString::fromUtf8(creation::kMsgCouldNotCreate);
const QString kDone = QString::fromUtf8(creation::kMsgDone);
const QString kNewNameExists = QString::fromUtf8(creation::kMsgNewNameExists);

// Posts the events a real double-click delivers to a widget: press,
// release, the second press as a double-click, release. They are handled
// from the event loop, so the second click lands in whatever the first one
// is still doing.
void postDoubleClick(QWidget* widget) {
    const QPointF local = QPointF(widget->rect().center());
    const QPointF global = QPointF(widget->mapToGlobal(widget->rect().center()));
    const struct {
        QEvent::Type type;
        Qt::MouseButtons buttons;
    } steps[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton},
        {QEvent::MouseButtonRelease, Qt::NoButton},
        {QEvent::MouseButtonDblClick, Qt::LeftButton},
        {QEvent::MouseButtonRelease, Qt::NoButton},
    };
    for (const auto& step : steps) {
        QCoreApplication::postEvent(widget,
                                    new QMouseEvent(step.type, local, global, Qt::LeftButton,
                                                    step.buttons, Qt::NoModifier));
    }
}

// Double-clicks "Start!" as postDoubleClick does.
void doubleClickStart() {
    postDoubleClick(Form1->SpeedButton2);
}

// Records the addresses the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void batch_data();
    void batch();
    void batchPacedAndShowsProgress();
    void batchMessagesNotCoveredByProgress();
    void doubleClickStartsSecondBatch();
    void startDuringNewDirDialogPause();

    void newDirectory_data();
    void newDirectory();
    void newDirectoryKeepsName();
    void dialogFocusRules();
    void dialogEnterOnButtons_data();
    void dialogEnterOnButtons();
    void dialogAskedAgainWhileOpenStays();
    void dialogPlacement();

    void mainWindowStart();
    void startUpMakesHiddenWindowsLater_data();
    void startUpMakesHiddenWindowsLater();
    void enterDoesNothingInFields_data();
    void enterDoesNothingInFields();
    void progressWindowFollowsMainWindow();
    void progressWindowCloseOnlyHides();
    void progressWindowShowsNormalAfterMinimised();
    void linkOpensAddress();
    void accessibleActionsRefusedWhileModal_data();
    void accessibleActionsRefusedWhileModal();

private:
    std::unique_ptr<Program> m_program;
};

void CommandsTest::initTestCase() {
    prepareApplication();
}

void CommandsTest::init() {
    m_program = std::make_unique<Program>();
}

void CommandsTest::cleanup() {
    m_program.reset();
    QVERIFY(windowsGone());
}

void CommandsTest::batch_data() {
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("entriesAfter");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("fieldsAfter");
    QTest::addColumn<QList<int>>("positions");

    const QStringList five = {"Dir1", "Dir2", "Dir3", "Dir4", "Dir5"};
    QTest::newRow("from empty to 5") << "Dir"
                                     << ""
                                     << "5" << QStringList() << five << QStringList{kDone}
                                     << QStringList{"", "5"} << QList<int>{25, 50, 75, 100, 0};
    QTest::newRow("base name in UTF-8")
        << QString::fromUtf8("Grüße ") << "1"
        << "2" << QStringList()
        << QStringList{QString::fromUtf8("Grüße 1"), QString::fromUtf8("Grüße 2")}
        << QStringList{kDone} << QStringList{"1", "2"} << QList<int>{100, 0};
    QTest::newRow("both fields empty")
        << "Dir"
        << ""
        << "" << QStringList() << QStringList() << QStringList{kToTooSmall} << QStringList{"", ""}
        << QList<int>();
    QTest::newRow("existing name stops the run")
        << "Dir"
        << "1"
        << "5" << QStringList{"Dir3"} << QStringList{"Dir1", "Dir2", "Dir3"}
        << QStringList{kBatchNameExists} << QStringList{"", ""} << QList<int>{25, 0};
    // A name too long for the file system: no directory is made.
    const QString tooLong(300, QLatin1Char('x'));
    QTest::newRow("creation fails")
        << tooLong << "1"
        << "3" << QStringList() << QStringList() << QStringList{kCouldNotCreate, kDone}
        << QStringList{"1", "3"} << QList<int>{};
    QTest::newRow("From not a number") << "Dir"
                                       << "7 "
                                       << "9" << QStringList() << QStringList()
                                       << QStringList{"'7 ' is not a valid integer value."}
                                       << QStringList{"7 ", "9"} << QList<int>();
}

void CommandsTest::batch() {
    QFETCH(QString, baseName);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, entriesAfter);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, fieldsAfter);
    QFETCH(QList<int>, positions);

    for (const QString& name : existing) {
        QVERIFY(QDir(m_program->path()).mkdir(name));
    }
    QVERIFY(m_program->showMain());
    typeBaseName(baseName);
    typeRange(from, to);

    QList<int> seenPositions;
    connect(Form2->ProgressBar1, &QProgressBar::valueChanged, this,
            [&seenPositions](int value) { seenPositions << value; });
    BoxWatcher watcher;
    clickStart();

    QCOMPARE(watcher.texts(), boxes);
    for (const Box& box : watcher.boxes()) {
        QCOMPARE(box.title, QStringLiteral("Zarkel"));
    }
    QCOMPARE(watcher.boxes().last().objectName,
             boxes.last().endsWith(QLatin1String("integer value.")) ? QStringLiteral("ErrorBox")
                                                                    : QStringLiteral("MessageBox"));
    QCOMPARE(m_program->entries(), entriesAfter);
    QCOMPARE((QStringList{Form1->Edit2->text(), Form1->Edit3->text()}), fieldsAfter);
    QCOMPARE(Form1->Edit1->text(), baseName);
    QCOMPARE(seenPositions, positions);
    // Every run leaves the bar at 0 and the progress window hidden.
    QCOMPARE(Form2->ProgressBar1->value(), 0);
    QVERIFY(!Form2->isVisible());
    // The progress window is on screen for the run's own ending messages
    // only.
    const bool ran = !boxes.first().startsWith(QLatin1Char('\'')) && boxes.first() != kToTooSmall &&
                     boxes.first() != kToNotAboveFrom;
    for (const Box& box : watcher.boxes()) {
        QCOMPARE(box.progressVisible, ran);
    }
    // The directory list shows what the run made.
    for (const QString& name : entriesAfter) {
        QVERIFY2(!Form1->DirectoryListBox1->model()
                      ->match(Form1->DirectoryListBox1->model()->index(0, 0), Qt::DisplayRole, name,
                              1, Qt::MatchExactly)
                      .isEmpty(),
                 qPrintable(name));
    }
}

void CommandsTest::batchPacedAndShowsProgress() {
    // From 1 to 9: the bar steps through its rounded values, the window is
    // the active one during the run, and the run takes its one-second
    // opening pause plus 8 ms after each directory.
    QVERIFY(m_program->showMain());
    typeBaseName(QStringLiteral("Dir"));
    typeRange(QStringLiteral("1"), QStringLiteral("9"));
    QList<int> seen;
    bool progressActive = false;
    connect(Form2->ProgressBar1, &QProgressBar::valueChanged, this, [&](int value) {
        seen << value;
        progressActive = progressActive || QApplication::activeWindow() == Form2;
    });
    BoxWatcher watcher;
    QElapsedTimer clock;
    clock.start();
    clickStart();
    QVERIFY(clock.elapsed() >= 1000 + 8 * 9);
    QCOMPARE(seen, (QList<int>{12, 25, 38, 50, 62, 75, 88, 100, 0}));
    QVERIFY(progressActive);
    QCOMPARE(watcher.boxes().size(), 1);
    QCOMPARE(watcher.boxes()[0].progressValue, 100);
}

void CommandsTest::batchMessagesNotCoveredByProgress() {
    // While a box is open the progress window is an ordinary window; once
    // the box closes and the program is active, it is on top again.
    QVERIFY(m_program->showMain());
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    QTRY_VERIFY(Form2->StaysOnTop());
    QVERIFY(Form2->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

    bool onTopWhileOpen = true;
    bool flagWhileOpen = true;
    BoxWatcher watcher;
    watcher.answer([&](QWidget* box) {
        onTopWhileOpen = Form2->StaysOnTop();
        flagWhileOpen = Form2->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        BoxWatcher::pressOk(box);
    });
    zarkel::ShowMessage("Done!");
    QCOMPARE(watcher.boxes().size(), 1);
    QVERIFY(!onTopWhileOpen);
    QVERIFY(!flagWhileOpen);
    QTRY_VERIFY(Form2->StaysOnTop());
    QVERIFY(Form2->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(Form2->isVisible());
    Form2->Close();
}

void CommandsTest::doubleClickStartsSecondBatch() {
    // The second click of the double-click runs a whole batch inside the
    // first one's opening pause; the first then meets its first name
    // already made.
    QVERIFY(m_program->showMain());
    typeBaseName(QStringLiteral("Dir"));
    typeRange(QString(), QStringLiteral("3"));
    BoxWatcher watcher;
    doubleClickStart();
    QTRY_COMPARE_WITH_TIMEOUT(watcher.boxes().size(), 2, 15000);
    QCOMPARE(watcher.texts(), (QStringList{kDone, kBatchNameExists}));
    // The inner batch hid the window at its end; the outer went on with it
    // hidden.
    QVERIFY(watcher.boxes()[0].progressVisible);
    QVERIFY(!watcher.boxes()[1].progressVisible);
    QCOMPARE(m_program->entries(), (QStringList{"Dir1", "Dir2", "Dir3"}));
    QTRY_VERIFY(Form1->Edit2->text().isEmpty() && Form1->Edit3->text().isEmpty());
    QCOMPARE(Form2->ProgressBar1->value(), 0);
    QVERIFY(!Form2->isVisible());
}

void CommandsTest::startDuringNewDirDialogPause() {
    // "NEW..." clicked during a batch's opening pause: its dialog and its
    // directory come first, then the batch carries on.
    QVERIFY(m_program->showMain());
    typeBaseName(QStringLiteral("Dir"));
    typeRange(QString(), QStringLiteral("2"));
    BoxWatcher watcher;
    watcher.answer([](QWidget* dialog) {
        QCOMPARE(dialog, OKRightDlg);
        typeNewName(QStringLiteral("Inner"));
        QTest::mouseClick(OKRightDlg->OKBtn, Qt::LeftButton);
    });
    QTimer::singleShot(100, this, [] { clickNew(); });
    clickStart();
    QCOMPARE(watcher.texts(), (QStringList{QString(), kDone}));
    QCOMPARE(m_program->entries(), (QStringList{"Dir1", "Dir2", "Inner"}));
}

void CommandsTest::newDirectory_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("entriesAfter");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("OK with a name") << QStringList() << "Fresh"
                                    << "OK" << QStringList{"Fresh"} << QStringList();
    QTest::newRow("Cancel") << QStringList() << "Fresh"
                            << "Cancel" << QStringList() << QStringList();
    QTest::newRow("Esc") << QStringList() << "Fresh"
                         << "Esc" << QStringList() << QStringList();
    QTest::newRow("close request") << QStringList() << "Fresh"
                                   << "Close" << QStringList() << QStringList();
    QTest::newRow("name exists") << QStringList{"Old"} << "Old"
                                 << "OK" << QStringList{"Old"} << QStringList{kNewNameExists};
    QTest::newRow("empty name, Enter at once")
        << QStringList() << ""
        << "Enter" << QStringList() << QStringList{kCouldNotCreate};
    QTest::newRow("name in UTF-8") << QStringList() << QString::fromUtf8("Ordner ä") << "OK"
                                   << QStringList{QString::fromUtf8("Ordner ä")} << QStringList();
}

void CommandsTest::newDirectory() {
    QFETCH(QStringList, existing);
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QStringList, entriesAfter);
    QFETCH(QStringList, messages);

    for (const QString& name : existing) {
        QVERIFY(QDir(m_program->path()).mkdir(name));
    }
    QVERIFY(m_program->showMain());
    bool modal = false;
    bool mainBlocked = false;
    BoxWatcher watcher;
    watcher.answer([&](QWidget* dialog) {
        modal = dialog == OKRightDlg && dialog->isModal();
        mainBlocked = !Form1->isEnabled() || QApplication::activeModalWidget() == dialog;
        typeNewName(typed);
        if (answer == QLatin1String("OK")) {
            QTest::mouseClick(OKRightDlg->OKBtn, Qt::LeftButton);
        } else if (answer == QLatin1String("Cancel")) {
            QTest::mouseClick(OKRightDlg->CancelBtn, Qt::LeftButton);
        } else if (answer == QLatin1String("Esc")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (answer == QLatin1String("Close")) {
            QCloseEvent close;
            QCoreApplication::sendEvent(OKRightDlg->windowHandle(), &close);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
    });
    clickNew();
    QVERIFY(modal);
    QVERIFY(mainBlocked);
    QCOMPARE(watcher.texts().mid(1), messages);
    QCOMPARE(m_program->entries(), entriesAfter);
    QVERIFY(!OKRightDlg->isVisible());
    // The window that was active before is active again.
    if (messages.isEmpty()) {
        QTRY_COMPARE(QApplication::activeWindow(), Form1);
    }
}

void CommandsTest::newDirectoryKeepsName() {
    // Cancel keeps the typed name for the next opening, which shows it.
    QVERIFY(m_program->showMain());
    QString shownSecondTime;
    BoxWatcher watcher;
    watcher.answer([](QWidget*) {
        typeNewName(QStringLiteral("Kept"));
        QTest::mouseClick(OKRightDlg->CancelBtn, Qt::LeftButton);
    });
    watcher.answer([&](QWidget*) {
        shownSecondTime = OKRightDlg->Edit1->text();
        QTest::mouseClick(OKRightDlg->OKBtn, Qt::LeftButton);
    });
    clickNew();
    QVERIFY(m_program->entries().isEmpty());
    clickNew();
    QCOMPARE(shownSecondTime, QStringLiteral("Kept"));
    QCOMPARE(m_program->entries(), QStringList{"Kept"});
}

void CommandsTest::dialogFocusRules() {
    QVERIFY(m_program->showMain());
    QWidget* firstFocus = nullptr;
    QString selectedByTab;
    QWidget* secondFocus = nullptr;
    bool secondSelection = true;
    int secondCursor = -1;
    QString selectedAfterTabBack;
    BoxWatcher watcher;
    // First opening: "OK" has the focus; Tab twice reaches the field; type
    // a name and press Enter there.
    watcher.answer([&](QWidget*) {
        firstFocus = QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        typeText(QApplication::focusWidget(), QStringLiteral("abc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // Second opening: the field has the focus again, caret at the end of the
    // old name, nothing selected; Shift+Tab then Tab selects it all.
    watcher.answer([&](QWidget*) {
        secondFocus = QApplication::focusWidget();
        secondSelection = OKRightDlg->Edit1->hasSelectedText();
        secondCursor = OKRightDlg->Edit1->cursorPosition();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        selectedAfterTabBack = OKRightDlg->Edit1->selectedText();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QCOMPARE(OKRightDlg->ShowModal(), 1);
    QCOMPARE(firstFocus, OKRightDlg->OKBtn);
    QCOMPARE(OKRightDlg->ShowModal(), 2);
    QCOMPARE(secondFocus, OKRightDlg->Edit1);
    QVERIFY(!secondSelection);
    QCOMPARE(secondCursor, 3);
    QCOMPARE(selectedAfterTabBack, QStringLiteral("abc"));
}

void CommandsTest::dialogEnterOnButtons_data() {
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter on OK") << 0 << 1;
    QTest::newRow("Enter on Cancel") << 1 << 2;
    QTest::newRow("Enter on the field") << 2 << 1;
}

void CommandsTest::dialogEnterOnButtons() {
    QFETCH(int, tabs);
    QFETCH(int, result);
    QVERIFY(m_program->showMain());
    BoxWatcher watcher;
    watcher.answer([tabs](QWidget*) {
        for (int i = 0; i < tabs; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(OKRightDlg->ShowModal(), result);
}

void CommandsTest::dialogAskedAgainWhileOpenStays() {
    // "NEW..." pressed again while its dialog is open, as a screen reader's
    // action queued before the dialog came does: the dialog stays open and
    // its answer is the one its buttons give.
    QVERIFY(m_program->showMain());
    BoxWatcher watcher;
    int again = -1;
    bool stillOpen = false;
    watcher.answer([&](QWidget*) {
        again = OKRightDlg->ShowModal();
        stillOpen = OKRightDlg->isVisible();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(OKRightDlg->ShowModal(), 1);
    QCOMPARE(again, 2);
    QVERIFY(stillOpen);
}

void CommandsTest::dialogPlacement() {
    // Centred the first time; afterwards where the user left it.
    QVERIFY(m_program->showMain());
    QRect first;
    QPoint second;
    BoxWatcher watcher;
    watcher.answer([&](QWidget*) {
        first = OKRightDlg->frameGeometry();
        OKRightDlg->move(20, 30);
        QTest::mouseClick(OKRightDlg->CancelBtn, Qt::LeftButton);
    });
    watcher.answer([&](QWidget*) {
        second = OKRightDlg->pos();
        QTest::mouseClick(OKRightDlg->CancelBtn, Qt::LeftButton);
    });
    OKRightDlg->ShowModal();
    OKRightDlg->ShowModal();
    const QRect screen = OKRightDlg->screen()->geometry();
    QCOMPARE(first.topLeft(),
             QPoint((screen.width() - first.width()) / 2, (screen.height() - first.height()) / 2));
    QCOMPARE(second, QPoint(20, 30));
}

void CommandsTest::mainWindowStart() {
    // Only the main window is shown; the focus is on the drive chooser.
    QVERIFY(m_program->showMain());
    QVERIFY(!Form2->isVisible());
    QVERIFY(!OKRightDlg->isVisible());
    QCOMPARE(QApplication::focusWidget(), Form1->DriveComboBox1);
    // The caption shows the window's own icon, the taskbar the application's.
    const QImage caption = Form1->windowIcon().pixmap(32, 32).toImage();
    const QImage application = QApplication::windowIcon().pixmap(32, 32).toImage();
    QVERIFY(!caption.isNull());
    QVERIFY(!application.isNull());
    QVERIFY(caption != application);
}

void CommandsTest::startUpMakesHiddenWindowsLater_data() {
    QTest::addColumn<bool>("startFirst");
    QTest::newRow("after the main window's first paint") << false;
    QTest::newRow("when \"Start!\" comes first") << true;
}

void CommandsTest::startUpMakesHiddenWindowsLater() {
    QFETCH(bool, startFirst);
    // The windows again, as the program body makes them.
    m_program.reset();
    QVERIFY(windowsGone());
    zarkel::BeginStartUp();
    m_program = std::make_unique<Program>();
    QVERIFY(Form1 != nullptr);
    QVERIFY(OKRightDlg == nullptr);
    QVERIFY(Form2 == nullptr);
    if (startFirst) {
        // The command needs the progress window: it is made first, and the
        // command runs as it would have with the fields empty.
        BoxWatcher watcher;
        clickStart();
        QVERIFY(Form2 != nullptr);
        QVERIFY(OKRightDlg != nullptr);
        QCOMPARE(watcher.texts(), QStringList{kToTooSmall});
        QVERIFY(m_program->showMain());
    } else {
        QVERIFY(m_program->showMain());
        QTRY_VERIFY(Form2 != nullptr && OKRightDlg != nullptr);
    }
    QVERIFY(!Form2->isVisible());
    QVERIFY(!OKRightDlg->isVisible());
    QCOMPARE(Form2->parentWidget(), Form1);
    QCOMPARE(OKRightDlg->parentWidget(), Form1);
    // The start-up is over: windows made from now on are made at once.
    m_program.reset();
    QVERIFY(windowsGone());
    m_program = std::make_unique<Program>();
    QVERIFY(Form2 != nullptr);
    QVERIFY(OKRightDlg != nullptr);
}

void CommandsTest::enterDoesNothingInFields_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("base name") << "Edit1";
    QTest::newRow("From") << "Edit2";
    QTest::newRow("To") << "Edit3";
}

void CommandsTest::enterDoesNothingInFields() {
    QFETCH(QString, field);
    QVERIFY(m_program->showMain());
    typeBaseName(QStringLiteral("Dir"));
    typeRange(QString(), QStringLiteral("3"));
    auto* edit = Form1->findChild<QLineEdit*>(field);
    edit->setFocus();
    BoxWatcher watcher;
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter);
    QCoreApplication::processEvents();
    QVERIFY(watcher.boxes().isEmpty());
    QVERIFY(!Form2->isVisible());
    QVERIFY(m_program->entries().isEmpty());
    QCOMPARE(QApplication::focusWidget(), edit);
}

void CommandsTest::progressWindowFollowsMainWindow() {
    QVERIFY(m_program->showMain());
    Form2->Show();
    // It takes the activation and holds the focus itself.
    QTRY_COMPARE(QApplication::activeWindow(), Form2);
    QCOMPARE(QApplication::focusWidget(), Form2);

    Form1->showMinimized();
    QTRY_VERIFY(!Form2->isVisible());
    Form1->showNormal();
    QTRY_VERIFY(Form2->isVisible());

    // Closed while the main window is minimised: it stays closed.
    Form1->showMinimized();
    QTRY_VERIFY(!Form2->isVisible());
    Form2->Close();
    Form1->showNormal();
    QCoreApplication::processEvents();
    QVERIFY(!Form2->isVisible());
}

void CommandsTest::progressWindowCloseOnlyHides() {
    QVERIFY(m_program->showMain());
    Form2->ProgressBar1->setValue(40);
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    QVERIFY(Form2->close());
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isVisible());
    QVERIFY(!zarkel::Terminated());
    QCOMPARE(Form2->ProgressBar1->value(), 40);
    Form2->Show();
    QVERIFY(Form2->isVisible());
    Form2->Close();
}

void CommandsTest::progressWindowShowsNormalAfterMinimised() {
    // A window manager that minimised the progress window along with the
    // main one leaves it minimised when the run hides it in that state; the
    // next run shows it normal and active all the same.
    QVERIFY(m_program->showMain());
    Form2->Show();
    QTRY_COMPARE(QApplication::activeWindow(), Form2);
    Form2->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(Form2->windowHandle()->windowStates().testFlag(Qt::WindowMinimized));
    Form1->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), Form1);
    Form2->Close();

    Form2->Show();
    QVERIFY(Form2->isVisible());
    QVERIFY(!Form2->isMinimized());
    QVERIFY(!Form2->windowHandle()->windowStates().testFlag(Qt::WindowMinimized));
    QTRY_COMPARE(QApplication::activeWindow(), Form2);
    QVERIFY(!Form1->isMinimized());
    Form2->Close();
}

void CommandsTest::linkOpensAddress() {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    QVERIFY(m_program->showMain());
    QTest::mouseClick(Form1->Label3, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(recorder.urls, QList<QUrl>{QUrl(QString::fromLatin1(forms::kMakerAddress))});
    QCOMPARE(Form1->Label3->text(), QString::fromLatin1(forms::kMakerAddress));
}

void CommandsTest::accessibleActionsRefusedWhileModal_data() {
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QString>("control");

    // Every control of the main window with an accessible action.
    const char* const controls[] = {"SpeedButton2", "SpeedButton1",   "SpeedButton3",
                                    "Label3",       "DriveComboBox1", "DirectoryListBox1"};
    for (const bool dialog : {false, true}) {
        for (const char* control : controls) {
            QTest::addRow("%s open, %s", dialog ? "dialog" : "box", control)
                << dialog << QString::fromLatin1(control);
        }
    }
}

void CommandsTest::accessibleActionsRefusedWhileModal() {
    // A screen reader presses controls through their accessible actions,
    // which no modal window keeps from the main window by itself: a press
    // of "NEW..." opened its dialog a second time from within the first, a
    // press of "Start!" ran a batch under a box.
    QFETCH(bool, dialog);
    QFETCH(QString, control);

    QVERIFY(QDir(m_program->path()).mkdir(QStringLiteral("alpha")));
    Form1->DirectoryListBox1->Update();
    QVERIFY(m_program->showMain());
    typeBaseName(QStringLiteral("Dir"));
    typeRange(QString(), QStringLiteral("2"));
    Form1->Edit3->setFocus();
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");

    auto* widget = Form1->findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QVERIFY(!accessible->state().disabled);

    // The control and its items (the list's lines), with the actions they
    // offer while the window is enabled.
    QList<QAccessibleInterface*> targets{accessible};
    for (int i = 0; i < accessible->childCount(); ++i) {
        targets << accessible->child(i);
    }
    QList<QStringList> offered;
    for (QAccessibleInterface* target : targets) {
        QAccessibleActionInterface* actions = target->actionInterface();
        offered << (actions ? actions->actionNames() : QStringList());
    }
    QVERIFY(std::any_of(offered.begin(), offered.end(),
                        [](const QStringList& names) { return !names.isEmpty(); }));

    bool disabled = false;

    bool stayedOpen = false;
    bool popupShown = false;
    BoxWatcher watcher;
    watcher.answer([&](QWidget* modal) {
        // From the event loop, so that the watcher answers whatever a
        // press opens meanwhile.
        QTimer::singleShot(0, modal, [&, modal] {
            disabled = accessible->state().disabled;
            // Each of them tried all the same, as a screen reader may.
            for (qsizetype i = 0; i < targets.size(); ++i) {
                if (QAccessibleActionInterface* actions = targets[i]->actionInterface()) {
                    for (const QString& action : offered[i]) {
                        actions->doAction(action);
                    }
                }
            }
            // What a press hands to the event loop has its turn: a button
            // pressed so shows itself down for a moment and is clicked then.
            auto* button = qobject_cast<QAbstractButton*>(widget);
            QVERIFY(QTest::qWaitFor([button] { return !button || !button->isDown(); }));
            QCoreApplication::processEvents();
            popupShown = Form1->DriveComboBox1->view()->isVisible();
            stayedOpen = QApplication::activeModalWidget() == modal && modal->isVisible();
            if (modal == OKRightDlg) {
                QTest::mouseClick(OKRightDlg->CancelBtn, Qt::LeftButton);
            } else {
                pressOk(modal);
            }
        });
    });
    // Whatever a press opened is closed again, so that the test ends.
    for (int i = 0; i < 3; ++i) {
        watcher.answer(&rejectBox);
    }
    if (dialog) {
        clickNew();
    } else {
        zarkel::ShowMessage("Held");
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    QVERIFY(stayedOpen);
    QVERIFY(!popupShown);
    // One modal window, and nothing run behind it.
    QCOMPARE(watcher.texts(), QStringList{dialog ? QString() : QStringLiteral("Held")});
    QCOMPARE(m_program->entries(), QStringList{"alpha"});
    QVERIFY(recorder.urls.isEmpty());
    QVERIFY(Form1->isVisible());
    QCOMPARE(Form1->DirectoryListBox1->Directory(), m_program->path().toStdString());
    // Screen readers read the control as unavailable meanwhile.
    QVERIFY(disabled);
    // Afterwards the window is enabled again, its focus where it was.
    QVERIFY(!accessible->state().disabled);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Edit3));
}

QTEST_MAIN(CommandsTest)
#include "tst_Commands.moc"
