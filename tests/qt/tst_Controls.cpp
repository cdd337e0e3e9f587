// The speed button, the bevel, the label with its hint, and the message and
// error boxes, on the offscreen platform.
#include "ModalBox.h"
#include "qt/Application.h"
#include "qt/Controls.h"
#include "qt/Dialogs.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>
#include <memory>

namespace {

// A shown and active top-level window to put the controls in.
std::unique_ptr<QWidget> activeWindow(QSize size = QSize(300, 200)) {
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    window->move(40, 40);
    return window;
}

bool showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

QWidget* toolTipWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

// Points of a control and of its window, in the window's coordinates.
QPoint inWindow(QWidget* control, QPoint local) {
    return control->mapTo(control->window(), local);
}

enum class Gesture { Click, DoubleClick, ReleaseOutside, RightClick, TwoClicks };

// Performs the gesture on control through the platform's input path, as a
// real pointer would.
void perform(Gesture gesture, QWidget* control) {
    QWindow* window = control->window()->windowHandle();
    const QPoint inside = inWindow(control, control->rect().center());
    const QPoint outside = inWindow(control, QPoint(control->width() + 20, control->height() / 2));
    switch (gesture) {
    case Gesture::Click:
        QTest::mouseClick(window, Qt::LeftButton, {}, inside);
        break;
    case Gesture::DoubleClick:
        QTest::mouseDClick(window, Qt::LeftButton, {}, inside);
        break;
    case Gesture::ReleaseOutside:
        QTest::mousePress(window, Qt::LeftButton, {}, inside);
        QTest::mouseMove(window, outside);
        QTest::mouseRelease(window, Qt::LeftButton, {}, outside);
        break;
    case Gesture::RightClick:
        QTest::mouseClick(window, Qt::RightButton, {}, inside);
        break;
    case Gesture::TwoClicks:
        QTest::mouseClick(window, Qt::LeftButton, {}, inside);
        QTest::mouseClick(window, Qt::LeftButton, {}, inside);
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(TBevel::TBevelShape)
Q_DECLARE_METATYPE(TBevel::TBevelStyle)

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void clicks_data();
    void clicks();
    void speedButtonNeverTakesFocus();
    void speedButtonHasNoAccessKey();

    void bevelEdges_data();
    void bevelEdges();
    void bevelLetsTheMouseThrough();

    void labelSizesToItsText();
    void hintComesAfterThePauseAndGoes();
    void hintGoes_data();
    void hintGoes();
    void hintComesSoonAfterAnother();

    void messageBox();
    void messageBoxDismissed_data();
    void messageBoxDismissed();
    void messageBoxWrapsAtHalfTheScreen();
    void messageBoxIsModal();
    void errorBox_data();
    void errorBox();
    void runHandlerShowsTheErrorAndCarriesOn();
    void boxOfAHugeNumberFitsTheScreen();

    void icons();
};

void TestControls::initTestCase() {
    zarkel::Initialize();
    zarkel::SetTitle(QStringLiteral("Zarkel"));
}

void TestControls::cleanup() {
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

// ---------------------------------------------------------------------------
// Clicks of the speed button and the label

void TestControls::clicks_data() {
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("buttonClicks");
    QTest::addColumn<int>("labelClicks");

    QTest::newRow("click") << Gesture::Click << 1 << 1;
    QTest::newRow("double-click") << Gesture::DoubleClick << 2 << 1;
    QTest::newRow("two slow clicks") << Gesture::TwoClicks << 2 << 2;
    QTest::newRow("released outside") << Gesture::ReleaseOutside << 0 << 0;
    QTest::newRow("right button") << Gesture::RightClick << 0 << 0;
}

void TestControls::clicks() {
    QFETCH(Gesture, gesture);
    QFETCH(int, buttonClicks);
    QFETCH(int, labelClicks);

    auto window = activeWindow();
    auto* button = new TSpeedButton(QStringLiteral("Start!"), window.get());
    button->setGeometry(10, 10, 120, 21);
    auto* label = new TLabel(QStringLiteral("https://www.zarkel.example/"), window.get());
    label->move(10, 100);
    QVERIFY(showActive(window.get()));

    QSignalSpy buttonSpy(button, &TSpeedButton::clicked);
    QSignalSpy labelSpy(label, &TLabel::clicked);
    perform(gesture, button);
    perform(gesture, label);
    QCOMPARE(buttonSpy.count(), buttonClicks);
    QCOMPARE(labelSpy.count(), labelClicks);
    QVERIFY(!button->isDown());
}

void TestControls::speedButtonNeverTakesFocus() {
    auto window = activeWindow();
    auto* edit = new QLineEdit(window.get());
    edit->setGeometry(10, 10, 100, 21);
    auto* button = new TSpeedButton(QStringLiteral("NEW..."), window.get());
    button->setGeometry(10, 40, 100, 17);
    auto* other = new QLineEdit(window.get());
    other->setGeometry(10, 70, 100, 21);
    QVERIFY(showActive(window.get()));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    QSignalSpy spy(button, &TSpeedButton::clicked);
    perform(Gesture::Click, button);
    QCOMPARE(spy.count(), 1);
    QVERIFY(edit->hasFocus());

    // Tab goes past it, to the next field.
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    QTRY_VERIFY(other->hasFocus());
    // And the keyboard does not press it.
    QTest::keyClick(window->windowHandle(), Qt::Key_Space);
    QCOMPARE(spy.count(), 1);
}

void TestControls::speedButtonHasNoAccessKey() {
    auto window = activeWindow();
    auto* edit = new QLineEdit(window.get());
    edit->setGeometry(10, 10, 100, 21);
    auto* button = new TSpeedButton(QStringLiteral("&Go"), window.get());
    button->setGeometry(10, 40, 100, 21);
    QVERIFY(showActive(window.get()));
    edit->setFocus();

    QSignalSpy spy(button, &TSpeedButton::clicked);
    QTest::keyClick(window->windowHandle(), Qt::Key_G, Qt::AltModifier);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(button->text(), QStringLiteral("&Go"));
}

// ---------------------------------------------------------------------------
// Bevels

void TestControls::bevelEdges_data() {
    QTest::addColumn<TBevel::TBevelShape>("shape");
    QTest::addColumn<TBevel::TBevelStyle>("style");
    // The colours from the outside in, 'S' shadow, 'H' highlight, '-' the
    // background: the top and left edges, then the bottom and right ones.
    QTest::addColumn<QString>("topLeft");
    QTest::addColumn<QString>("bottomRight");

    QTest::newRow("box lowered") << TBevel::bsBox << TBevel::bsLowered << "S-"
                                 << "H-";
    QTest::newRow("box raised") << TBevel::bsBox << TBevel::bsRaised << "H-"
                                << "S-";
    QTest::newRow("frame lowered") << TBevel::bsFrame << TBevel::bsLowered << "SH-"
                                   << "HS-";
    QTest::newRow("frame raised") << TBevel::bsFrame << TBevel::bsRaised << "HS-"
                                  << "SH-";
}

void TestControls::bevelEdges() {
    QFETCH(TBevel::TBevelShape, shape);
    QFETCH(TBevel::TBevelStyle, style);
    QFETCH(QString, topLeft);
    QFETCH(QString, bottomRight);

    const QColor background(0, 0, 200);
    const QColor shadow(128, 0, 0);
    const QColor highlight(0, 255, 0);
    QWidget parent;
    parent.resize(60, 50);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Dark, shadow);
    palette.setColor(QPalette::Light, highlight);
    parent.setPalette(palette);
    parent.setAutoFillBackground(true);
    auto* bevel = new TBevel(&parent);
    bevel->SetShape(shape);
    bevel->SetBevelStyle(style);
    const QRect bounds(10, 8, 40, 30);
    bevel->setGeometry(bounds);

    const QImage image = parent.grab().toImage();
    const auto colourOf = [&](QChar c) {
        return c == 'S' ? shadow : c == 'H' ? highlight : background;
    };
    const int midX = bounds.center().x();
    const int midY = bounds.center().y();
    for (int i = 0; i < topLeft.size(); ++i) {
        const QColor expected = colourOf(topLeft[i]);
        QCOMPARE(image.pixelColor(midX, bounds.top() + i), expected);  // top edge
        QCOMPARE(image.pixelColor(bounds.left() + i, midY), expected); // left edge
    }
    for (int i = 0; i < bottomRight.size(); ++i) {
        const QColor expected = colourOf(bottomRight[i]);
        QCOMPARE(image.pixelColor(midX, bounds.bottom() - i), expected); // bottom edge
        QCOMPARE(image.pixelColor(bounds.right() - i, midY), expected);  // right edge
    }
    // Nothing outside the bevel's bounds, nothing in its middle.
    QCOMPARE(image.pixelColor(bounds.left() - 1, midY), background);
    QCOMPARE(image.pixelColor(midX, bounds.bottom() + 1), background);
    QCOMPARE(image.pixelColor(bounds.center()), background);
    if (shape == TBevel::bsBox) {
        // The corners where the two colours meet: the bottom-left one
        // belongs to the left edge, the top-right one to the right edge.
        QCOMPARE(image.pixelColor(bounds.bottomLeft()), colourOf(topLeft[0]));
        QCOMPARE(image.pixelColor(bounds.topRight()), colourOf(bottomRight[0]));
    }
}

void TestControls::bevelLetsTheMouseThrough() {
    auto window = activeWindow();
    auto* button = new TSpeedButton(QStringLiteral("under"), window.get());
    button->setGeometry(20, 20, 100, 30);
    auto* bevel = new TBevel(window.get());
    bevel->setGeometry(10, 10, 200, 100);
    bevel->raise();
    QVERIFY(showActive(window.get()));

    QSignalSpy spy(button, &TSpeedButton::clicked);
    perform(Gesture::Click, button);
    QCOMPARE(spy.count(), 1);
}

// ---------------------------------------------------------------------------
// The label and its hint

void TestControls::labelSizesToItsText() {
    QWidget parent;
    auto* label = new TLabel(&parent);
    label->SetCaption(QStringLiteral("Working....."));
    const QFontMetrics metrics(label->font());
    const QSize textSize(metrics.horizontalAdvance(label->text()), metrics.height());
    QCOMPARE(label->size(), textSize);

    // Bounds set from outside keep only their corner.
    label->setGeometry(8, 32, 200, 40);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(label->geometry(), QRect(QPoint(8, 32), textSize));

    label->SetAutoSize(false);
    label->setGeometry(8, 32, 200, 40);
    QCOMPARE(label->geometry(), QRect(8, 32, 200, 40));
}

namespace {

struct HintFixture {
    std::unique_ptr<QWidget> window = activeWindow();
    TLabel* label = new TLabel(QStringLiteral("https://www.zarkel.example/"), window.get());
    QLineEdit* edit = new QLineEdit(window.get());

    HintFixture() {
        label->move(30, 30);
        label->SetHint(QStringLiteral("Click here!"));
        edit->setGeometry(30, 120, 100, 21);
    }
    QWindow* handle() const { return window->windowHandle(); }
    // Brings the pointer onto the label from outside it.
    void hover() const {
        QTest::mouseMove(handle(), QPoint(1, 1));
        QTest::mouseMove(handle(), offLabel());
        QTest::mouseMove(handle(), onLabel());
    }
    QPoint onLabel() const { return inWindow(label, label->rect().center()); }
    QPoint offLabel() const { return inWindow(label, QPoint(label->width() / 2, 60)); }
};

} // namespace

void TestControls::hintComesAfterThePauseAndGoes() {
    HintFixture f;
    QVERIFY(showActive(f.window.get()));
    f.edit->setFocus();

    QElapsedTimer resting;
    f.hover();
    resting.start();
    QVERIFY(!QToolTip::isVisible());
    auto* pause = f.label->findChild<QTimer*>(QStringLiteral("HintPause"));
    QVERIFY(pause);
    QCOMPARE(pause->interval(), TLabel::HintPause);
    QTRY_VERIFY_WITH_TIMEOUT(f.label->HintShowing(), 3000);
    QVERIFY2(resting.elapsed() >= TLabel::HintPause * 9 / 10,
             qPrintable(QString::number(resting.elapsed())));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Click here!"));

    // Just below the pointer.
    QWidget* tip = toolTipWindow();
    QVERIFY(tip);
    const QPoint pointer = f.window->mapToGlobal(f.onLabel());
    QVERIFY2(tip->geometry().top() > pointer.y() && tip->geometry().top() <= pointer.y() + 32,
             qPrintable(QStringLiteral("tip at %1, pointer at %2")
                            .arg(tip->geometry().top())
                            .arg(pointer.y())));
    QVERIFY(qAbs(tip->geometry().left() - pointer.x()) <= 16);
    QCOMPARE(tip->backgroundRole(), QPalette::ToolTipBase);
    QCOMPARE(tip->palette().color(QPalette::ToolTipBase),
             QToolTip::palette().color(QPalette::ToolTipBase));

    // It goes by itself after its time.
    QElapsedTimer shown;
    shown.start();
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), TLabel::HintHidePause + 3000);
    QVERIFY(shown.elapsed() >= TLabel::HintHidePause * 8 / 10);
    QVERIFY(!f.label->HintShowing());
}

void TestControls::hintGoes_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("pointer leaves") << "leave";
    QTest::newRow("click") << "click";
    QTest::newRow("key press") << "key";
    QTest::newRow("program inactive") << "deactivate";
    // Qt's tooltip keeps a time of its own, started just before the label's:
    // on a loaded machine showing the tooltip takes a while, and the
    // tooltip's time runs out first. Here the label's starts again long
    // after.
    QTest::newRow("tooltip's own time runs out first") << "expire";
    // Qt takes the tooltip away when another window becomes the active one.
    QTest::newRow("another window of the program becomes active") << "activate";
}

void TestControls::hintGoes() {
    QFETCH(QString, how);
    HintFixture f;
    QVERIFY(showActive(f.window.get()));
    f.edit->setFocus();
    f.hover();
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 3000);

    if (how == "leave") {
        QTest::mouseMove(f.handle(), f.offLabel());
    } else if (how == "click") {
        QTest::mouseClick(f.handle(), Qt::LeftButton, {}, f.onLabel());
    } else if (how == "key") {
        QTest::keyClick(f.handle(), Qt::Key_A);
        QCOMPARE(f.edit->text(), QStringLiteral("a"));
    } else if (how == "deactivate") {
        // The platform tells that another program has become the active one.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    }
    std::unique_ptr<QWidget> other;
    if (how == "expire") {
        auto* hide = f.label->findChild<QTimer*>(QStringLiteral("HintHidePause"));
        QVERIFY(hide && hide->isActive());
        hide->start(TLabel::HintHidePause * 4);
    } else if (how == "activate") {
        other = activeWindow();
        other->move(400, 400);
        QVERIFY(showActive(other.get()));
    } else {
        // Gone at once, as the user acted.
        QVERIFY(!f.label->HintShowing());
    }
    // Marked showing only while the tooltip is on screen, however it went.
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), TLabel::HintHidePause + 3000);
    QVERIFY(!f.label->HintShowing());
}

void TestControls::hintComesSoonAfterAnother() {
    HintFixture f;
    QVERIFY(showActive(f.window.get()));
    f.hover();
    QTRY_VERIFY_WITH_TIMEOUT(f.label->HintShowing(), 3000);

    // Out and straight back in: the short pause.
    QTest::mouseMove(f.handle(), f.offLabel());
    QVERIFY(!f.label->HintShowing());
    QTest::mouseMove(f.handle(), f.onLabel());
    auto* pause = f.label->findChild<QTimer*>(QStringLiteral("HintPause"));
    QVERIFY(pause);
    QVERIFY(pause->isActive());
    QCOMPARE(pause->interval(), TLabel::HintShortPause);
    QTRY_VERIFY_WITH_TIMEOUT(f.label->HintShowing(), 3000);
    QTest::mouseMove(f.handle(), f.offLabel());
    QTRY_VERIFY(!QToolTip::isVisible());
}

// ---------------------------------------------------------------------------
// The message box and the error box

namespace {

BoxSeen showAndDismiss(const std::function<void()>& show) {
    BoxSeen seen;
    QObject context;
    whenBoxOpens(&context, [&seen](QWidget* box) {
        seen = describeBox(box);
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    show();
    return seen;
}

} // namespace

void TestControls::messageBox() {
    const BoxSeen seen = showAndDismiss([] { zarkel::ShowMessage("Done!"); });
    QVERIFY(seen.found);
    QCOMPARE(seen.title, QStringLiteral("Zarkel"));
    QCOMPARE(seen.text, QStringLiteral("Done!"));
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(seen.okDefault);
    QVERIFY(seen.okHasFocus);
    QVERIFY(!seen.hasIcon);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.role, QAccessible::AlertMessage);
    QCOMPARE(seen.accessibleText, QStringLiteral("Done!"));
    // Read once, as the label's name, not once more as the box's description.
    QCOMPARE(seen.textReadings, 1);

    // Centred on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QVERIFY2(qAbs(seen.frame.center().x() - screen.center().x()) <= 1 &&
                 qAbs(seen.frame.center().y() - screen.center().y()) <= 1,
             qPrintable(QStringLiteral("box at %1,%2 %3x%4")
                            .arg(seen.frame.x())
                            .arg(seen.frame.y())
                            .arg(seen.frame.width())
                            .arg(seen.frame.height())));

    // Text is shown as it stands, never as markup.
    const BoxSeen markup = showAndDismiss([] { zarkel::ShowMessage("<b>Dir&1</b>"); });
    QCOMPARE(markup.textFormat, Qt::PlainText);
    QCOMPARE(markup.text, QStringLiteral("<b>Dir&1</b>"));
}

void TestControls::messageBoxDismissed_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "return";
    QTest::newRow("keypad Enter") << "enter";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("Space on OK") << "space";
    QTest::newRow("click on OK") << "click";
    QTest::newRow("close box") << "close";
}

void TestControls::messageBoxDismissed() {
    QFETCH(QString, how);
    bool gaveUp = false;
    bool returned = false;
    QObject context;
    whenBoxOpens(
        &context,
        [how](QWidget* box) {
            QWindow* window = box->windowHandle();
            if (how == "return") {
                QTest::keyClick(window, Qt::Key_Return);
            } else if (how == "enter") {
                QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
            } else if (how == "escape") {
                QTest::keyClick(window, Qt::Key_Escape);
            } else if (how == "space") {
                QTest::keyClick(window, Qt::Key_Space);
            } else if (how == "click") {
                auto* ok = box->findChild<QPushButton*>();
                QTest::mouseClick(window, Qt::LeftButton, {}, ok->mapTo(box, ok->rect().center()));
            } else {
                box->close();
            }
        },
        &gaveUp);
    zarkel::ShowMessage("Could not create directory!");
    returned = true;
    QVERIFY(returned);
    QVERIFY2(!gaveUp, "the box stayed open");
}

void TestControls::messageBoxWrapsAtHalfTheScreen() {
    const int halfScreen = QGuiApplication::primaryScreen()->geometry().width() / 2;
    std::string longText;
    for (int i = 0; i < 40; ++i) {
        longText += "A directory with the specified name already exists ";
    }
    const BoxSeen wrapped = showAndDismiss([&] { zarkel::ShowMessage(longText); });
    QVERIFY(wrapped.wordWrap);
    QVERIFY2(wrapped.textWidth <= halfScreen, qPrintable(QString::number(wrapped.textWidth)));
    QVERIFY(wrapped.textWidth > halfScreen / 2);
    QVERIFY(wrapped.textHeight >= 4 * wrapped.lineHeight);
    QVERIFY(wrapped.frame.width() < QGuiApplication::primaryScreen()->geometry().width());

    // A short text keeps one line, and the box fits it.
    const BoxSeen single = showAndDismiss([] { zarkel::ShowMessage("Done!"); });
    QVERIFY(single.textWidth < halfScreen / 2);
    QCOMPARE(single.textHeight, single.lineHeight);

    // A word longer than a line (a mistyped number in the error box) wraps
    // inside the word instead of running past the box's edge; screen readers
    // still get the text as it is.
    const std::string typed = "'" + std::string(300, '7') + "x' is not a valid integer value";
    const BoxSeen overlong = showAndDismiss([&] { zarkel::showErrorBox(typed); });
    const QString expected = QString::fromStdString(typed) + QLatin1Char('.');
    QVERIFY2(overlong.textWidth <= halfScreen, qPrintable(QString::number(overlong.textWidth)));
    QVERIFY(overlong.textHeight >= 2 * overlong.lineHeight);
    QCOMPARE(QString(overlong.text).remove(QChar(0x200B)), expected);
    QCOMPARE(overlong.accessibleText, expected);
}

void TestControls::messageBoxIsModal() {
    auto window = activeWindow();
    auto* button = new QPushButton(QStringLiteral("Other"), window.get());
    button->setGeometry(10, 10, 100, 30);
    QVERIFY(showActive(window.get()));

    struct BlockCounter : QObject {
        int blocked = 0;
        int unblocked = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            blocked += event->type() == QEvent::WindowBlocked;
            unblocked += event->type() == QEvent::WindowUnblocked;
            return false;
        }
    } counter;
    window->installEventFilter(&counter);
    QSignalSpy clicks(button, &QPushButton::clicked);

    bool blockedWhileOpen = false;
    bool otherWasActive = true;
    QObject context;
    whenBoxOpens(&context, [&](QWidget* box) {
        blockedWhileOpen = counter.blocked == 1 && counter.unblocked == 0;
        otherWasActive = QApplication::activeWindow() == window.get();
        // A click on the other window goes nowhere.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(window.get(), button->rect().center()));
        QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
    });
    zarkel::ShowMessage("Done!");

    QVERIFY(blockedWhileOpen);
    QVERIFY(!otherWasActive);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(counter.unblocked, 1);
    // The window that was active before is active again.
    QTRY_COMPARE(QApplication::activeWindow(), window.get());
    window->removeEventFilter(&counter);
}

void TestControls::errorBox_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("conversion error") << "'7 ' is not a valid integer value"
                                      << "'7 ' is not a valid integer value.";
    QTest::newRow("ends in a full stop") << "File not found."
                                         << "File not found.";
    QTest::newRow("ends below the full stop") << "Disk full!"
                                              << "Disk full!";
}

void TestControls::errorBox() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    const BoxSeen seen =
        showAndDismiss([&] { zarkel::showErrorBox(message.toLocal8Bit().toStdString()); });
    QVERIFY(seen.found);
    QCOMPARE(seen.objectName, QStringLiteral("ErrorBox"));
    QCOMPARE(seen.title, QStringLiteral("Zarkel"));
    QCOMPARE(seen.text, shown);
    QVERIFY(seen.hasIcon);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(seen.okDefault);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
}

void TestControls::runHandlerShowsTheErrorAndCarriesOn() {
    bool finished = false;
    bool carriedOn = false;
    const BoxSeen seen = showAndDismiss([&] {
        zarkel::runHandler([&] {
            throw rtl::EConvertError("'abc' is not a valid integer value");
            finished = true;
        });
        carriedOn = true;
    });
    QVERIFY(!finished);
    QVERIFY(carriedOn);
    QCOMPARE(seen.objectName, QStringLiteral("ErrorBox"));
    QCOMPARE(seen.text, QStringLiteral("'abc' is not a valid integer value."));

    // A handler that raises nothing shows nothing.
    int runs = 0;
    zarkel::runHandler([&] { ++runs; });
    QCOMPARE(runs, 1);
    QVERIFY(!QApplication::activeModalWidget());
}

// Twenty thousand digits typed in "From": the error box stays inside the
// screen's work area, frame and all, with OK where the pointer reaches it;
// the label shows the message's own words and both ends of the number, and
// screen readers get the whole text. The suite runs this again on screens of
// 640x480 and 1280x1024 (CMakeLists.txt).
void TestControls::boxOfAHugeNumberFitsTheScreen() {
    const std::string digits(20000, '9');
    const QString whole = QString::fromStdString("'" + digits + "' is not a valid integer value.");
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    bool pressed = false;
    BoxSeen seen;
    QRect okOnScreen;
    QObject context;
    whenBoxOpens(&context, [&](QWidget* box) {
        seen = describeBox(box);
        auto* ok = box->findChild<QPushButton*>(QStringLiteral("OK"));
        QVERIFY(ok);
        okOnScreen = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        // The pointer over OK's middle reaches OK and nothing else.
        const QPoint middle = okOnScreen.center();
        if (QApplication::widgetAt(middle) == ok) {
            QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->mapFromGlobal(middle));
            pressed = true;
        } else {
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        }
    });
    zarkel::runHandler([&] { rtl::StrToInt(digits); });
    QVERIFY(seen.found);
    const QString where = QStringLiteral("box %1,%2 %3x%4 on a work area of %5x%6")
                              .arg(seen.frame.x())
                              .arg(seen.frame.y())
                              .arg(seen.frame.width())
                              .arg(seen.frame.height())
                              .arg(workArea.width())
                              .arg(workArea.height());
    QVERIFY2(workArea.contains(seen.frame), qPrintable(where));
    QVERIFY2(workArea.contains(okOnScreen), qPrintable(where));
    QVERIFY2(pressed, "OK was not under the pointer at its middle");
    QCOMPARE(seen.accessibleText, whole);
    const QString shown = QString(seen.text).remove(QChar(0x200B));
    QVERIFY2(shown.startsWith(QStringLiteral("'9999")), qPrintable(shown.left(40)));
    QVERIFY2(shown.endsWith(QStringLiteral("9999' is not a valid integer value.")),
             qPrintable(shown.right(60)));
    QVERIFY(shown.contains(QStringLiteral("...")));
    QVERIFY(!QApplication::activeModalWidget());
}

// ---------------------------------------------------------------------------
// Icons

void TestControls::icons() {
    // The sixteen standard colours.
    QSet<QRgb> standard;
    for (const char* name :
         {"#000000", "#800000", "#008000", "#808000", "#000080", "#800080", "#008080", "#c0c0c0",
          "#808080", "#ff0000", "#00ff00", "#ffff00", "#0000ff", "#ff00ff", "#00ffff", "#ffffff"}) {
        standard.insert(QColor(name).rgb());
    }
    QImage images[2];
    const QIcon icons[2] = {zarkel::applicationIcon(), zarkel::mainWindowIcon()};
    for (int i = 0; i < 2; ++i) {
        QVERIFY(!icons[i].isNull());
        QCOMPARE(icons[i].availableSizes(), QList<QSize>{QSize(32, 32)});
        images[i] = icons[i].pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb pixel = images[i].pixel(x, y);
                if (qAlpha(pixel) == 0) {
                    continue;
                }
                QCOMPARE(qAlpha(pixel), 255);
                QVERIFY2(standard.contains(qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel))),
                         qPrintable(
                             QStringLiteral("colour %1 at %2,%3").arg(pixel, 8, 16).arg(x).arg(y)));
                ++opaque;
            }
        }
        QVERIFY(opaque > 32 * 32 / 3);
    }
    QVERIFY(images[0] != images[1]);
    QCOMPARE(QApplication::windowIcon()
                 .pixmap(QSize(32, 32))
                 .toImage()
                 .convertToFormat(QImage::Format_ARGB32),
             images[0]);
}

QTEST_MAIN(TestControls)
#include "tst_Controls.moc"
