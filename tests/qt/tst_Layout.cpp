// The three windows as built from their layouts, against the layouts as
// designed: window properties, every control's class, parent, bounds
// (scaled by the measured text height), caption and settings, the tab order,
// the accessible names, the binding of events to handlers by name, and that
// no caption is cut off.
#include "TestSupport.h"
#include "forms/FormLayout.h"
#include "qt/Controls.h"
#include "qt/Dialogs.h"
#include "qt/FileCtrls.h"
#include "rtl/Exceptions.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScreen>
#include <QStyleOptionGroupBox>
#include <climits>

namespace {

struct Rect {
    int left, top, width, height;
};

// Settings that only some classes have, checked where they are given.
struct Settings {
    bool isDefault = false;
    int itemHeight = 0;
    int min = 0, max = 0, position = 0;
    bool handCursor = false;
    const char* hint = nullptr;
    bool blueUnderlined = false;
    bool frameShape = false; // bevel: frame instead of box
    bool raised = false;     // bevel: raised instead of lowered
};

// One control as designed.
struct Expected {
    const char* name;
    const char* qtClass;
    const char* parent;
    Rect bounds;
    const char* caption; // nullptr: no caption to compare
    const char* accessibleName;
    Settings settings;
};

Settings defaultButton() {
    Settings s;
    s.isDefault = true;
    return s;
}
Settings items(int height) {
    Settings s;
    s.itemHeight = height;
    return s;
}
Settings bar() {
    Settings s;
    s.max = 100;
    return s;
}
Settings link() {
    Settings s;
    s.handCursor = true;
    s.hint = "Click here!";
    s.blueUnderlined = true;
    return s;
}
Settings bevel(bool frameShape, bool raised) {
    Settings s;
    s.frameShape = frameShape;
    s.raised = raised;
    return s;
}

const char* const kAddress = "https://www.zarkel.example/";

const QList<Expected> kForm1 = {
    {"SpeedButton2", "TSpeedButton", "Form1", {162, 166, 183, 21}, "Start!", "Start!", {}},
    {"SpeedButton3", "TSpeedButton", "Form1", {162, 188, 183, 17}, "- EXIT -", "- EXIT -", {}},
    {"GroupBox1", "QGroupBox", "Form1", {2, 10, 157, 197}, " Base directory ", nullptr, {}},
    {"SpeedButton1", "TSpeedButton", "GroupBox1", {6, 176, 145, 17}, "NEW...", "NEW...", {}},
    {"DriveComboBox1", "TDriveComboBox", "GroupBox1", {6, 16, 145, 19}, nullptr, "Drive", {}},
    {"DirectoryListBox1",
     "TDirectoryListBox",
     "GroupBox1",
     {6, 38, 145, 135},
     nullptr,
     "Directories",
     items(16)},
    {"GroupBox2", "QGroupBox", "Form1", {160, 10, 185, 53}, " Base Name ", nullptr, {}},
    {"Edit1", "QLineEdit", "GroupBox2", {6, 16, 171, 21}, "", "Base Name", {}},
    {"GroupBox3", "QGroupBox", "Form1", {160, 66, 185, 97}, " Range ", nullptr, {}},
    {"Label1", "TLabel", "GroupBox3", {22, 24, 26, 13}, "From:", nullptr, {}},
    {"Label2", "TLabel", "GroupBox3", {24, 64, 16, 13}, "To:", nullptr, {}},
    {"Edit2", "QLineEdit", "GroupBox3", {54, 20, 121, 21}, "", "From", {}},
    {"Edit3", "QLineEdit", "GroupBox3", {54, 60, 121, 21}, "", "To", {}},
    {"GroupBox4", "QGroupBox", "Form1", {2, 208, 345, 25}, "", nullptr, {}},
    {"Label3", "TLabel", "GroupBox4", {69, 8, 206, 13}, kAddress, kAddress, link()},
};

const QList<Expected> kForm2 = {
    {"Bevel1", "TBevel", "Form2", {0, 0, 229, 55}, nullptr, nullptr, bevel(false, true)},
    {"Bevel2", "TBevel", "Form2", {4, 4, 221, 47}, nullptr, nullptr, bevel(false, false)},
    {"Bevel3", "TBevel", "Form2", {8, 8, 213, 22}, nullptr, nullptr, bevel(false, true)},
    {"Label1", "TLabel", "Form2", {8, 32, 55, 13}, "Working.....", nullptr, {}},
    {"ProgressBar1", "QProgressBar", "Form2", {12, 12, 205, 14}, nullptr, "Progress", bar()},
};

const QList<Expected> kDialog = {
    {"Bevel1", "TBevel", "OKRightDlg", {2, 2, 133, 35}, nullptr, nullptr, bevel(true, false)},
    {"OKBtn", "QPushButton", "OKRightDlg", {4, 40, 63, 17}, "OK", "OK", defaultButton()},
    {"CancelBtn", "QPushButton", "OKRightDlg", {70, 40, 63, 17}, "Cancel", "Cancel", {}},
    {"Edit1", "QLineEdit", "OKRightDlg", {8, 8, 121, 21}, "", "New directory name", {}},
};

// Each window by name with its expected controls.
const QList<QPair<const char*, const QList<Expected>*>> kWindows = {
    {"Form1", &kForm1}, {"Form2", &kForm2}, {"OKRightDlg", &kDialog}};

QWidget* windowNamed(const QString& name) {
    if (name == QLatin1String("Form1")) {
        return Form1;
    }
    if (name == QLatin1String("Form2")) {
        return Form2;
    }
    return OKRightDlg;
}

QString captionOf(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        return box->title();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->text();
    }
    return QString();
}

// Where a group box draws its caption.
QRect groupBoxLabelRect(QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                        box);
}

// The focusable widgets of window, in the order Tab visits them, starting
// from the first.
QList<QWidget*> tabChain(QWidget* window) {
    QList<QWidget*> chain;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled()) {
            chain << w;
        }
    }
    return chain;
}

QStringList names(const QList<QWidget*>& widgets) {
    QStringList result;
    for (QWidget* widget : widgets) {
        result << widget->objectName();
    }
    return result;
}

} // namespace

Q_DECLARE_METATYPE(Expected)

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void textHeight();

    void windowProperties_data();
    void windowProperties();

    void controls_data();
    void controls();

    void captionsFit_data();
    void captionsFit();

    void tabOrder_data();
    void tabOrder();

    void eventsBoundByName_data();
    void eventsBoundByName();
    void handlerErrorShownInErrorBox();
    void missingHandlerRefused();

    void styleChosenByUser_data();
    void styleChosenByUser();
    void progressBarDrawnInBlocks();

    void linkLabelReadAsLink();
    void mainWindowCentredAndFixed();
    void screenshots();

private:
    std::unique_ptr<Program> m_program;
};

void LayoutTest::initTestCase() {
    prepareApplication();
    m_program = std::make_unique<Program>();
}

void LayoutTest::cleanupTestCase() {
    m_program.reset();
    QVERIFY(windowsGone());
}

void LayoutTest::textHeight() {
    // The windows are scaled by the height of the font they are drawn with,
    // in device-independent pixels; a device pixel ratio of 2 does not
    // count twice.
    for (QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2),
                            static_cast<QWidget*>(OKRightDlg)}) {
        QCOMPARE(window->fontMetrics().height(), zarkel::textHeight(window->font()));
    }
    qInfo("face %s, pixel size %d, text height %d, device pixel ratio %g",
          qPrintable(Form1->font().family()), Form1->font().pixelSize(),
          Form1->fontMetrics().height(), Form1->devicePixelRatioF());
    if (QGuiApplication::primaryScreen()->logicalDotsPerInchY() == 96) {
        QCOMPARE(Form1->font().pixelSize(), 11);
    }
}

void LayoutTest::windowProperties_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("hints");
    QTest::addColumn<int>("absentHints");

    const int captionBar = Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    QTest::newRow("main window") << "Form1"
                                 << "TForm1"
                                 << "Zarkel" << QSize(351, 234) << int(Qt::Window)
                                 << int(captionBar | Qt::WindowSystemMenuHint |
                                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
                                 << int(Qt::WindowMaximizeButtonHint | Qt::FramelessWindowHint);
    QTest::newRow("progress window")
        << "Form2"
        << "TForm2"
        << "Progress" << QSize(229, 55) << int(Qt::Tool) << int(Qt::FramelessWindowHint)
        << int(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QTest::newRow("new-directory dialog")
        << "OKRightDlg"
        << "TOKRightDlg"
        << "New dir" << QSize(140, 60) << int(Qt::Tool) << captionBar
        << int(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
               Qt::WindowMaximizeButtonHint | Qt::FramelessWindowHint);
}

void LayoutTest::windowProperties() {
    QFETCH(QString, window);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(QSize, clientSize);
    QFETCH(int, type);
    QFETCH(int, hints);
    QFETCH(int, absentHints);

    QWidget* form = windowNamed(window);
    const int height = zarkel::textHeight(form->font());
    const QSize scaled(forms::MulDiv(clientSize.width(), height, 13),
                       forms::MulDiv(clientSize.height(), height, 13));
    QCOMPARE(form->objectName(), window);
    QCOMPARE(QString::fromLatin1(form->metaObject()->className()), className);
    QCOMPARE(form->windowTitle(), caption);
    QVERIFY(!form->isVisible());
    // Not resizable.
    QCOMPARE(form->minimumSize(), scaled);
    QCOMPARE(form->maximumSize(), scaled);
    QCOMPARE(form->size(), scaled);
    const int flags = int(form->windowFlags());
    QCOMPARE(flags & Qt::WindowType_Mask, type);
    QCOMPARE(flags & hints, hints);
    QCOMPARE(flags & absentHints, 0);
    QCOMPARE(form->font().family(), zarkel::fontFace("MS Sans Serif"));
}

void LayoutTest::controls_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<Expected>("expected");
    for (const auto& [window, controls] : kWindows) {
        for (const Expected& control : *controls) {
            QTest::addRow("%s.%s", window, control.name) << QString::fromLatin1(window) << control;
        }
    }
}

void LayoutTest::controls() {
    QFETCH(QString, window);
    QFETCH(Expected, expected);

    QWidget* form = windowNamed(window);
    auto* widget = form->findChild<QWidget*>(QLatin1String(expected.name));
    QVERIFY(widget);
    QCOMPARE(widget->metaObject()->className(), expected.qtClass);
    QCOMPARE(widget->parentWidget()->objectName(), QLatin1String(expected.parent));

    const int height = zarkel::textHeight(form->font());
    const forms::Bounds scaled = forms::scaleBounds(
        {expected.bounds.left, expected.bounds.top, expected.bounds.width, expected.bounds.height},
        height);
    if (auto* label = qobject_cast<TLabel*>(widget)) {
        // Labels keep their corner and size themselves to their text.
        QVERIFY(label->AutoSize());
        QCOMPARE(label->pos(), QPoint(scaled.left, scaled.top));
        QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        QCOMPARE(label->height(), label->fontMetrics().height());
    } else {
        QCOMPARE(widget->geometry(), QRect(scaled.left, scaled.top, scaled.width, scaled.height));
    }

    if (expected.caption) {
        QCOMPARE(captionOf(widget), QString::fromUtf8(expected.caption));
    }
    if (expected.accessibleName) {
        QCOMPARE(widget->accessibleName(), QString::fromUtf8(expected.accessibleName));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        // On Linux a combo box reads its current item as its name; the name
        // it was given tells its purpose.
        if (!qobject_cast<QComboBox*>(widget)) {
            QCOMPARE(accessible->text(QAccessible::Name),
                     QString::fromUtf8(expected.accessibleName));
        } else {
            QCOMPARE(accessible->text(QAccessible::Description),
                     QString::fromUtf8(expected.accessibleName));
        }
    }

    const Settings& s = expected.settings;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(edit->maxLength(), INT_MAX);
        QVERIFY(!edit->validator());
        QCOMPARE(edit->focusPolicy(), Qt::StrongFocus);
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->isDefault(), s.isDefault);
        QVERIFY(button->autoDefault());
    }
    if (qobject_cast<TSpeedButton*>(widget)) {
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    }
    if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        QCOMPARE(bar->minimum(), s.min);
        QCOMPARE(bar->maximum(), s.max);
        QCOMPARE(bar->value(), s.position);
        QCOMPARE(bar->orientation(), Qt::Horizontal);
        QVERIFY(!bar->isTextVisible());
        QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
    }
    if (auto* bevel = qobject_cast<TBevel*>(widget)) {
        QCOMPARE(bevel->Shape(), s.frameShape ? TBevel::bsFrame : TBevel::bsBox);
        QCOMPARE(bevel->BevelStyle(), s.raised ? TBevel::bsRaised : TBevel::bsLowered);
    }
    if (auto* label = qobject_cast<TLabel*>(widget)) {
        QCOMPARE(label->Hint(), s.hint ? QString::fromUtf8(s.hint) : QString());
        QCOMPARE(label->font().underline(), s.blueUnderlined);
        QCOMPARE(label->palette().color(QPalette::WindowText) == QColor(Qt::blue),
                 s.blueUnderlined);
        QCOMPARE(label->font().pixelSize(), form->font().pixelSize());
    }
    QCOMPARE(widget->cursor().shape() == Qt::PointingHandCursor, s.handCursor);
    if (qobject_cast<TDirectoryListBox*>(widget)) {
        QCOMPARE(s.itemHeight, 16);
    }
    // No control but the link label shows a hint.
    QVERIFY(widget->toolTip().isEmpty());
}

void LayoutTest::captionsFit_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<Expected>("expected");
    for (const auto& [window, controls] : kWindows) {
        for (const Expected& control : *controls) {
            const bool field = QLatin1String(control.qtClass) == QLatin1String("QLineEdit");
            if (control.caption && *control.caption && !field) {
                QTest::addRow("%s.%s", window, control.name)
                    << QString::fromLatin1(window) << control;
            }
        }
    }
}

void LayoutTest::captionsFit() {
    QFETCH(QString, window);
    QFETCH(Expected, expected);
    QWidget* widget = windowNamed(window)->findChild<QWidget*>(QLatin1String(expected.name));
    const QFontMetrics metrics = widget->fontMetrics();
    const QString caption = QString::fromUtf8(expected.caption);
    const int textWidth = metrics.horizontalAdvance(caption);

    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        const QRect label = groupBoxLabelRect(box);
        QVERIFY2(label.width() >= textWidth, qPrintable(caption));
        QVERIFY(box->rect().contains(label));
    } else if (qobject_cast<QAbstractButton*>(widget)) {
        // Room for the text inside the button's two-pixel bevel.
        QVERIFY2(textWidth + 4 <= widget->width(), qPrintable(caption));
        QVERIFY2(metrics.height() + 4 <= widget->height(), qPrintable(caption));
    } else {
        QVERIFY(widget->width() >= textWidth);
        QVERIFY(widget->height() >= metrics.height());
    }
    // Within its parent, so that nothing of it is clipped.
    QVERIFY2(widget->parentWidget()->rect().contains(widget->geometry()), qPrintable(caption));
}

void LayoutTest::tabOrder_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("main window") << "Form1"
                                 << QStringList{"DriveComboBox1", "DirectoryListBox1", "Edit1",
                                                "Edit2", "Edit3"};
    QTest::newRow("new-directory dialog")
        << "OKRightDlg" << QStringList{"OKBtn", "CancelBtn", "Edit1"};
}

void LayoutTest::tabOrder() {
    QFETCH(QString, window);
    QFETCH(QStringList, order);
    QWidget* form = windowNamed(window);
    QCOMPARE(names(tabChain(form)), order);

    // Tab walks the chain and comes round to the first control again.
    if (form == Form1) {
        QVERIFY(m_program->showMain());
        QCOMPARE(QApplication::focusWidget(), Form1->DriveComboBox1);
        QStringList visited;
        for (int i = 0; i < order.size(); ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, order);
        QCOMPARE(QApplication::focusWidget(), Form1->DriveComboBox1);
        Form1->hide();
    }
}

void LayoutTest::eventsBoundByName_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("handler");
    QTest::newRow("Start!") << "SpeedButton2"
                            << "ProcessIt";
    QTest::newRow("- EXIT -") << "SpeedButton3"
                              << "ExitClick";
    QTest::newRow("NEW...") << "SpeedButton1"
                            << "BaseDirClick";
    QTest::newRow("link label") << "Label3"
                                << "SurfIt";
    QTest::newRow("drive chooser") << "DriveComboBox1"
                                   << "DrvCmbChng";
}

void LayoutTest::eventsBoundByName() {
    QFETCH(QString, control);
    QFETCH(QString, handler);

    // The main window's layout built onto a plain window whose handlers
    // only record who called them.
    QStringList calls;
    QList<QObject*> senders;
    zarkel::HandlerMap handlers;
    for (const char* name : {"ProcessIt", "ExitClick", "BaseDirClick", "SurfIt", "DrvCmbChng"}) {
        handlers[name] = [&calls, &senders, name](QObject* sender) {
            calls << QLatin1String(name);
            senders << sender;
        };
    }
    QWidget window;
    const zarkel::BuiltForm built = zarkel::buildForm(&window, forms::Form1Layout, handlers);
    QWidget* widget = built.widget(control.toStdString());
    calls.clear();
    senders.clear();

    if (auto* drive = qobject_cast<TDriveComboBox*>(widget)) {
        emit drive->Change();
    } else {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    QCOMPARE(calls, QStringList{handler});
    QCOMPARE(senders.value(0), widget);
}

void LayoutTest::handlerErrorShownInErrorBox() {
    // An error a handler raises ends it, is shown in the standard error box
    // and goes no further than the event loop.
    zarkel::HandlerMap handlers;
    for (const char* name : {"ProcessIt", "ExitClick", "BaseDirClick", "SurfIt", "DrvCmbChng"}) {
        handlers[name] = [](QObject*) {};
    }
    bool after = false;
    handlers["ProcessIt"] = [&after](QObject*) {
        throw rtl::EConvertError("'x' is not a valid integer value");
        after = true;
    };
    QWidget window;
    const zarkel::BuiltForm built = zarkel::buildForm(&window, forms::Form1Layout, handlers);
    BoxWatcher watcher;
    QTest::mouseClick(built.widget("SpeedButton2"), Qt::LeftButton);
    QCOMPARE(watcher.boxes().size(), 1);
    QCOMPARE(watcher.boxes()[0].objectName, QStringLiteral("ErrorBox"));
    QCOMPARE(watcher.boxes()[0].text, QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(watcher.boxes()[0].title, QStringLiteral("Zarkel"));
    QVERIFY(!after);
}

void LayoutTest::missingHandlerRefused() {
    QWidget window;
    zarkel::HandlerMap handlers = {{"ProcessIt", [](QObject*) {}}};
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
                             zarkel::buildForm(&window, forms::Form1Layout, handlers));
}

void LayoutTest::styleChosenByUser_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("override");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("nothing chosen") << QStringList() << "" << false;
    QTest::newRow("-style fusion") << QStringList{"-style", "fusion"} << "" << true;
    QTest::newRow("-style=fusion") << QStringList{"-style=fusion"} << "" << true;
    QTest::newRow("--style fusion") << QStringList{"--style", "fusion"} << "" << true;
    QTest::newRow("QT_STYLE_OVERRIDE") << QStringList() << "fusion" << true;
    QTest::newRow("other argument") << QStringList{"-stylesheet", "x.qss"} << "" << false;
}

void LayoutTest::styleChosenByUser() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, override);
    QFETCH(bool, chosen);
    const QByteArray previous = qgetenv("QT_STYLE_OVERRIDE");
    qputenv("QT_STYLE_OVERRIDE", override.toLocal8Bit());
    QList<QByteArray> storage = {QByteArray("zarkel")};
    for (const QString& argument : arguments) {
        storage << argument.toLocal8Bit();
    }
    std::vector<char*> argv;
    for (QByteArray& argument : storage) {
        argv.push_back(argument.data());
    }
    const bool result = zarkel::styleChosenByUser(int(argv.size()), argv.data());
    qputenv("QT_STYLE_OVERRIDE", previous);
    QCOMPARE(result, chosen);
}

void LayoutTest::progressBarDrawnInBlocks() {
    // Half full: along the bar's middle line the filled half alternates
    // between blocks and gaps, the empty half is one colour.
    QProgressBar* bar = Form2->ProgressBar1;
    bar->setValue(50);
    const QImage image = bar->grab().toImage();
    bar->setValue(0);
    const QColor fill = bar->palette().color(QPalette::Highlight);
    const qreal ratio = image.devicePixelRatio();
    const int y = int(image.height() / 2);
    int blocks = 0;
    bool inBlock = false;
    int lastFilled = -1;
    for (int x = 0; x < image.width(); ++x) {
        const bool filled = image.pixelColor(x, y) == fill;
        if (filled && !inBlock) {
            ++blocks;
        }
        if (filled) {
            lastFilled = x;
        }
        inBlock = filled;
    }
    QVERIFY2(blocks >= 5, qPrintable(QString::number(blocks)));
    // The blocks end about halfway along.
    QVERIFY(qAbs(lastFilled / ratio - bar->width() / 2.0) < bar->height());
}

void LayoutTest::linkLabelReadAsLink() {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Form1->Label3);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Link);
    QCOMPARE(accessible->text(QAccessible::Name), QString::fromLatin1(kAddress));
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Click here!"));
    QVERIFY(accessible->actionInterface());
    QVERIFY(accessible->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

void LayoutTest::mainWindowCentredAndFixed() {
    QVERIFY(m_program->showMain());
    const QRect screen = Form1->screen()->geometry();
    const QRect frame = Form1->frameGeometry();
    QCOMPARE(frame.left(), screen.left() + qMax(0, (screen.width() - frame.width()) / 2));
    QCOMPARE(frame.top(), screen.top() + qMax(0, (screen.height() - frame.height()) / 2));
    // The window cannot be maximised.
    Form1->showMaximized();
    QCOMPARE(Form1->size(), Form1->minimumSize());
    Form1->hide();
    Form1->showNormal();
    Form1->hide();
}

void LayoutTest::screenshots() {
    // Pictures of the three windows for a person to look at, in the build
    // folder beside the test program.
    const QString dir =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshots"));
    QVERIFY(QDir().mkpath(dir));
    const QString suffix = Form1->devicePixelRatioF() > 1 ? QStringLiteral("@2x") : QString();
    for (QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2),
                            static_cast<QWidget*>(OKRightDlg)}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (window == Form2) {
            Form2->ProgressBar1->setValue(38);
        }
        const QPixmap picture = window->grab();
        QCOMPARE(picture.size(), window->size() * window->devicePixelRatioF());
        QVERIFY(picture.save(dir + QLatin1Char('/') + window->objectName() + suffix +
                             QStringLiteral(".png")));
        Form2->ProgressBar1->setValue(0);
        window->hide();
    }
}

QTEST_MAIN(LayoutTest)
#include "tst_Layout.moc"
