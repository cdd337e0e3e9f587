// The built program, started as a user would start it, where it cannot
// open a window: it says so in one line instead of a toolkit error.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/resource.h>

namespace {

// The environment the program runs in, without any display.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"}) {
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

// An X display number no server listens on, as a socket file or in the
// abstract namespace (where Xvfb and Xorg listen too).
QString unusedXDisplay() {
    QFile sockets(QStringLiteral("/proc/net/unix"));
    const QByteArray listening =
        sockets.open(QIODevice::ReadOnly) ? sockets.readAll() : QByteArray();
    for (int number = 9876;; ++number) {
        const QString path = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        if (!QFile::exists(path) && !listening.contains(path.toUtf8())) {
            return QStringLiteral(":%1").arg(number);
        }
    }
}

Run start(const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // A toolkit abort leaves no core file behind.
    process.setChildProcessModifier([] {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
    });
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

    // A display named that is not there: one line that names it, exit code
    // 1, no abort.
    void displayNotThere_data() {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QByteArray>("expected");
        const QString x = unusedXDisplay();
        const QByteArray xLine =
            "zarkel: cannot reach the X display \"" + x.toUtf8() + "\" named by DISPLAY\n";
        const QByteArray waylandLine = "zarkel: cannot reach the Wayland display "
                                       "\"wayland-zarkel-none\" named by WAYLAND_DISPLAY\n";
        QTest::newRow("X display") << QStringList{"DISPLAY=" + x} << xLine;
        QTest::newRow("X11 chosen by the user")
            << QStringList{"DISPLAY=" + x, "QT_QPA_PLATFORM=xcb"} << xLine;
        QTest::newRow("X11 chosen by the user, DISPLAY not set")
            << QStringList{"QT_QPA_PLATFORM=xcb"}
            << QByteArray("zarkel: no display available (DISPLAY is not set)\n");
        QTest::newRow("Wayland display")
            << QStringList{"WAYLAND_DISPLAY=wayland-zarkel-none"} << waylandLine;
        QTest::newRow("Wayland display as a path")
            << QStringList{"WAYLAND_DISPLAY=@RUNTIME@/none"}
            << QByteArray("zarkel: cannot reach the Wayland display \"@RUNTIME@/none\" named by "
                          "WAYLAND_DISPLAY\n");
        QTest::newRow("Wayland chosen by the user, WAYLAND_DISPLAY not set")
            << QStringList{"QT_QPA_PLATFORM=wayland"}
            << QByteArray("zarkel: cannot reach the Wayland display \"wayland-0\" (WAYLAND_DISPLAY "
                          "is not set)\n");
        // The Wayland client library says the first line itself.
        QTest::newRow("Wayland session, XDG_RUNTIME_DIR not set")
            << QStringList{"WAYLAND_DISPLAY=wayland-zarkel-none", "XDG_RUNTIME_DIR="}
            << QByteArray("error: XDG_RUNTIME_DIR is invalid or not set in the environment.\n"
                          "zarkel: cannot reach the Wayland display \"wayland-zarkel-none\" named "
                          "by WAYLAND_DISPLAY (XDG_RUNTIME_DIR is not set)\n");
        // Both announced: X11 first (its display is named first), Wayland
        // when the X display cannot be reached.
        QTest::newRow("Wayland session with XWayland")
            << QStringList{"DISPLAY=" + x, "WAYLAND_DISPLAY=wayland-zarkel-none",
                           "XDG_SESSION_TYPE=wayland"}
            << xLine + waylandLine;
    }

    void displayNotThere() {
        QFETCH(const QStringList, settings);
        QFETCH(const QByteArray, expected);
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QProcessEnvironment environment = withoutDisplay();
        // Nothing listens in this runtime folder: a Wayland display's socket
        // is found there.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        for (QString setting : settings) {
            setting.replace(QStringLiteral("@RUNTIME@"), runtime.path());
            const qsizetype equals = setting.indexOf(u'=');
            const QString name = setting.left(equals);
            const QString value = setting.mid(equals + 1);
            if (value.isEmpty()) {
                environment.remove(name);
            } else {
                environment.insert(name, value);
            }
        }
        const Run run = start(environment);
        QVERIFY(run.finished);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.errors, QByteArray(expected).replace("@RUNTIME@", runtime.path().toUtf8()));
        QCOMPARE(run.exitCode, 1);
    }

    void otherPlatformFailureKeepsQtsMessage() {
        // Not a display that is missing: Qt's own words stay, and its abort.
        QProcessEnvironment environment = withoutDisplay();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("zarkel-none"));
        environment.insert(QStringLiteral("DISPLAY"), unusedXDisplay());
        const Run run = start(environment);
        QVERIFY(run.finished);
        QCOMPARE(run.status, QProcess::CrashExit);
        QVERIFY2(run.errors.contains("\"zarkel-none\""), run.errors.constData());
        QVERIFY2(run.errors.contains("no Qt platform plugin could be initialized"),
                 run.errors.constData());
        QVERIFY2(!run.errors.contains("zarkel:"), run.errors.constData());
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "tst_Program.moc"
