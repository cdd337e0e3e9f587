// The yardstick of the start-up benchmark: a bare Qt 6 Widgets program that
// shows one label, built with the program's own flags.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Zarkel"));
    label.show();
    return app.exec();
}
