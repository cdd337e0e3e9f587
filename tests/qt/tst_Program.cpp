// The built program, started as a user would start it, where it cannot
// open a window: it says so in one line instead of a toolkit error.
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

namespace {

// The environment the program runs in, without any display.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QLatin1String(name));
    }
    return environment;
}

struct Run {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = -1;
    QByteArray errors;
};

Run start(const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QDir::tempPath());
    process.start(QStringLiteral(ZARKEL_BINARY), QStringList());
    Run run;
    if (!process.waitForStarted(10000)) {
        return run;
    }
    run.finished = process.waitForFinished(30000);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.status = process.exitStatus();
    run.exitCode = process.exitCode();
    run.errors = process.readAllStandardError();
    return run;
}

} // namespace

class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void noDisplay() {
        const Run run = start(withoutDisplay());
        QVERIFY(run.finished);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errors, QByteArray("zarkel: no display available (DISPLAY is not set)\n"));
    }

    void waylandSessionPrefersX11() {
        // Both displays announced: the program goes through X11 (here to a
        // display that does not exist, so the X11 platform's own error
        // shows which one it took).
        QProcessEnvironment environment = withoutDisplay();
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"),
                           QStringLiteral("wayland-zarkel-none"));
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9876"));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        const Run run = start(environment);
        QVERIFY(run.finished);
        QVERIFY2(run.errors.contains("xcb"), run.errors.constData());
        QVERIFY2(!run.errors.contains("wayland-zarkel-none"), run.errors.constData());
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "tst_Program.moc"
