// Pictures of the three windows for a person to look at: each window as the
// program builds it, drawn on the platform Qt runs on, saved as a PNG named
// after the window ("Form1.png", with "@2x" at a device pixel ratio of 2)
// in the folder given, or in screenshots/ beside the program.
//
//   QT_QPA_PLATFORM=offscreen build/dev/bin/qt_screenshots [FOLDER]
#include "TestSupport.h"

#include <QDir>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    prepareApplication();
    const QStringList arguments = QCoreApplication::arguments();
    const QString dir =
        arguments.size() > 1
            ? arguments.at(1)
            : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshots"));
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(dir));
        return 1;
    }
    Program program;
    const QString suffix = Form1->devicePixelRatioF() > 1 ? QStringLiteral("@2x") : QString();
    int result = 0;
    for (QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2),
                            static_cast<QWidget*>(OKRightDlg)}) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) {
            std::fprintf(stderr, "%s was not shown\n", qPrintable(window->objectName()));
            result = 1;
        }
        // The progress window part way through a batch.
        if (window == Form2) {
            Form2->ProgressBar1->setValue(38);
        }
        const QString path =
            dir + QLatin1Char('/') + window->objectName() + suffix + QStringLiteral(".png");
        if (!window->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            result = 1;
        } else {
            std::printf("%s\n", qPrintable(path));
        }
        Form2->ProgressBar1->setValue(0);
        window->hide();
    }
    return result;
}
