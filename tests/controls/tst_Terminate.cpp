/*
 * Checks that ShowMessage returns by itself after Terminate; a box waiting for an answer would
 * hang the test.
 */
#include "Application.h"
#include "Dialogs.h"

#include <QtTest>

class TestTerminate : public QObject {
    Q_OBJECT

private slots:
    void messageBoxReturnsAtOnce();
};

void TestTerminate::messageBoxReturnsAtOnce() {
    zarkel::Terminate();
    QVERIFY(zarkel::Terminated());
    zarkel::ShowMessage("Done!");
}

QTEST_MAIN(TestTerminate)
#include "tst_Terminate.moc"
