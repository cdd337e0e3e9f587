// Ending the program: "- EXIT -" or a close request, while idle and during a
// batch's pause, with the real message loop running. Asking the application
// to end cannot be taken back within a process, so ctest runs each case in a
// process of its own.
#include "TestSupport.h"
#include "qt/Controls.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QWindow>

namespace {

enum class Ending { ExitButton, CloseRequest };

void requestEnd(Ending ending) {
    if (ending == Ending::ExitButton) {
        clickExit();
    } else {
        // What the window manager's close box and Alt+F4 deliver.
        QCloseEvent close;
        QCoreApplication::sendEvent(Form1->windowHandle(), &close);
    }
}

} // namespace

class ExitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void cleanup() { QVERIFY(windowsGone()); }

    void exitButtonWhenIdle() { endWhenIdle(Ending::ExitButton); }
    void closeRequestWhenIdle() { endWhenIdle(Ending::CloseRequest); }
    void exitButtonDuringBatch() { endDuringBatch(Ending::ExitButton); }
    void closeRequestDuringBatch() { endDuringBatch(Ending::CloseRequest); }

private:
    void endWhenIdle(Ending ending);
    void endDuringBatch(Ending ending);
};

// Returns the message loop's result, or -1 when it had to be stopped
// because it did not end by itself in time.
static int runMessageLoop() {
    bool stopped = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &guard, [&stopped] {
        stopped = true;
        QCoreApplication::exit(-1);
    });
    guard.start(20000);
    const int result = QApplication::exec();
    return stopped ? -1 : result;
}

void ExitTest::endWhenIdle(Ending ending) {
    Program program;
    QVERIFY(program.showMain());
    QTimer::singleShot(0, this, [ending] { requestEnd(ending); });
    QCOMPARE(runMessageLoop(), 0);
    QVERIFY(zarkel::Terminated());
    QVERIFY(program.entries().isEmpty());
}

void ExitTest::endDuringBatch(Ending ending) {
    Program program;
    QVERIFY(program.showMain());
    typeBaseName(QStringLiteral("Dir"));
    typeRange(QString(), QStringLiteral("5"));
    // Dir4 already there: the run's stop message comes after the request to
    // end, and closes by itself like every other box then.
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("Dir4")));

    BoxWatcher watcher;
    bool mainStayed = false;
    bool stillRunning = false;
    bool clickReturned = false;
    QTimer::singleShot(0, this, [&] {
        clickStart();
        clickReturned = true;
    });
    // Inside the batch's one-second opening pause.
    QTimer::singleShot(300, this, [&] {
        stillRunning = Form2->isVisible() && !clickReturned;
        requestEnd(ending);
        mainStayed = Form1->isVisible();
    });
    QCOMPARE(runMessageLoop(), 0);

    QVERIFY(stillRunning);
    QVERIFY(clickReturned);
    // The main window stayed on screen, the run went on to its end, and the
    // box it raised after the request returned at once.
    QVERIFY(mainStayed);
    QVERIFY(Form1->isVisible());
    QCOMPARE(program.entries(), (QStringList{"Dir1", "Dir2", "Dir3", "Dir4"}));
    QVERIFY(watcher.boxes().isEmpty());
    QCOMPARE(Form2->ProgressBar1->value(), 0);
    QVERIFY(!Form2->isVisible());
    // The new-directory dialog, asked for after that, answers Cancel at once.
    QCOMPARE(OKRightDlg->ShowModal(), 2);
    QVERIFY(watcher.boxes().isEmpty());
}

QTEST_MAIN(ExitTest)
#include "tst_Exit.moc"
