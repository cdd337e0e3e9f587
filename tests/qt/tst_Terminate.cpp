// What the boxes do once the program has been asked to end. Asking cannot be
// taken back within a process, so these cases run in a program of their own,
// in this order.
#include "ModalBox.h"
#include "qt/Application.h"
#include "qt/Dialogs.h"
#include "rtl/Exceptions.h"

#include <QEventLoop>
#include <QtTest>

class TestTerminate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void endingClosesTheOpenBox();
    void boxesAfterTheEndReturnAtOnce();
};

void TestTerminate::initTestCase() {
    zarkel::Initialize();
    zarkel::SetTitle(QStringLiteral("Zarkel"));
    QVERIFY(!zarkel::Terminated());
}

void TestTerminate::cleanup() {
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestTerminate::endingClosesTheOpenBox() {
    // The box is open when the program is asked to end (the main window's
    // close during a batch): it goes without the user.
    bool gaveUp = false;
    bool sawBox = false;
    QObject context;
    whenBoxOpens(
        &context,
        [&sawBox](QWidget*) {
            sawBox = true;
            zarkel::Terminate();
        },
        &gaveUp);
    zarkel::ShowMessage("Done!");
    QVERIFY(sawBox);
    QVERIFY2(!gaveUp, "the box stayed open");
    QVERIFY(zarkel::Terminated());
    QVERIFY(!QApplication::activeModalWidget());
}

void TestTerminate::boxesAfterTheEndReturnAtOnce() {
    QVERIFY(zarkel::Terminated());
    // Each call returns by itself, without a box ever coming up.
    struct ShowCounter : QObject {
        int windowsShown = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            windowsShown += event->type() == QEvent::Show && watched->isWidgetType() &&
                            static_cast<QWidget*>(watched)->isWindow();
            return false;
        }
    } counter;
    qApp->installEventFilter(&counter);
    zarkel::ShowMessage("A directory with the specified name already exists, please restart in "
                        "an empty directory!");
    zarkel::showErrorBox("'x' is not a valid integer value");
    zarkel::runHandler([] { throw rtl::EConvertError("'y' is not a valid integer value"); });
    qApp->removeEventFilter(&counter);
    QCOMPARE(counter.windowsShown, 0);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());

    // Every other modal loop the windows enter later returns at once too.
    QEventLoop loop;
    QCOMPARE(loop.exec(), -1);
}

QTEST_MAIN(TestTerminate)
#include "tst_Terminate.moc"
