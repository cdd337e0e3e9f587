/*
 * Checks that a TSpeedButton reports Qt::NoFocus as its policy, so neither Tab nor a click gives
 * it focus.
 */
#include "Application.h"
#include "Controls.h"
#include "Dialogs.h"

#include <QtTest>

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void speedButtonNeverTakesFocus();
};

void TestControls::speedButtonNeverTakesFocus() {
    TSpeedButton button(QStringLiteral("Start!"));
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
}

QTEST_MAIN(TestControls)
#include "tst_Controls.moc"
