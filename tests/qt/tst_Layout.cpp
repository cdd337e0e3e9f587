// The three windows as built, against the layout tables they are built
// from: window properties, every control's class, parent, bounds (scaled by
// the measured text height), caption and settings, the tab order, the
// accessible names, the binding of events to handlers by name, and that no
// caption is cut off.
#include "TestSupport.h"
#include "forms/TabOrder.h"
#include "forms/WindowLayout.h"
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
#include <algorithm>
#include <climits>
#include <iterator>

namespace {

// The layouts of the three windows.
const forms::WindowLayout* const kLayouts[] = {
    &forms::mainWindowLayout, &forms::progressWindowLayout, &forms::newDirDialogLayout};

// Any name other than Form1 or Form2 yields OKRightDlg, so a misspelt name is not caught here. It
// is caught by layoutNamed, which stops the program on a name it lacks.
QWidget* windowNamed(const QString& name) {
    if (name == QLatin1String("Form1")) {
        return Form1;
    }
    if (name == QLatin1String("Form2")) {
        return Form2;
    }
    return OKRightDlg;
}

// Compares the name with each table's own name. qFatal does not return, which is why nothing
// follows it: a caller gets a valid reference or the run ends.
const forms::WindowLayout& layoutNamed(const QString& name) {
    for (const forms::WindowLayout* layout : kLayouts) {
        if (name == QLatin1String(layout->name)) {
            return *layout;
        }
    }
    qFatal("no layout %s", qPrintable(name));
}

// The Qt class a control of the table is built as.
const char* qtClassOf(forms::ControlClass controlClass) {
    // There is no default case, so a compiler that checks enum switches can point out a class
    // added later. Such a class would get the empty string after the switch, which matches no
    // widget's class name, and controls() would fail for it.
    switch (controlClass) {
    case forms::ControlClass::TSpeedButton:
        return "TSpeedButton";
    case forms::ControlClass::TGroupBox:
        return "QGroupBox";
    case forms::ControlClass::TDriveComboBox:
        return "TDriveComboBox";
    case forms::ControlClass::TDirectoryListBox:
        return "TDirectoryListBox";
    case forms::ControlClass::TEdit:
        return "QLineEdit";
    case forms::ControlClass::TLabel:
        return "TLabel";
    case forms::ControlClass::TBevel:
        return "TBevel";
    case forms::ControlClass::TButton:
        return "QPushButton";
    case forms::ControlClass::TProgressBar:
        return "QProgressBar";
    }
    return "";
}

// Tries the widget kinds that carry text in turn. The rest, such as bars, bevels and lists, give a
// null string, which Qt compares as equal to an empty one, so they match a table row without a
// caption.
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
    // QGroupBox fills such an option itself in a protected method, so it is put together here by
    // hand. The style then works out the label's rectangle from it, in the box's own coordinates.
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
    // Qt's focus chain is a ring through the window and its children, so the walk ends when it
    // comes back to the window, which is not listed itself.
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        // isVisibleTo asks whether the control would show if the window did. isVisible would be
        // false for everything here while the window is hidden, and the chain would come out
        // empty.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled()) {
            chain << w;
        }
    }
    return chain;
}

// Comparing names instead of pointers lets a failed comparison print something readable.
QStringList names(const QList<QWidget*>& widgets) {
    QStringList result;
    for (QWidget* widget : widgets) {
        result << widget->objectName();
    }
    return result;
}

} // namespace

// Qt Test runs initTestCase first, cleanupTestCase last and the other slots in the order declared,
// calling a slot's _data partner beforehand for its rows. The tests share one Program and its
// windows, so a test that shows a window or changes a control has to put it back for those that
// follow.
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

private:
    // Owns the program from initTestCase to cleanupTestCase. The Form1, Form2 and OKRightDlg
    // pointers are used by the tests between those two calls.
    std::unique_ptr<Program> m_program;
};

void LayoutTest::initTestCase() {
    prepareApplication();
    m_program = std::make_unique<Program>();
}

void LayoutTest::cleanupTestCase() {
    // Destroyed here and not left to the fixture's destructor, because the check that the windows
    // are gone has to come after it.
    m_program.reset();
    QVERIFY(windowsGone());
}

void LayoutTest::textHeight() {
    // The windows are scaled by the height of the font they are drawn with
    // (the sizes are checked in windowProperties and controls), in
    // device-independent pixels: a device pixel ratio of 2 does not count
    // twice.
    qInfo("face %s, pixel size %d, text height %d, device pixel ratio %g",
          qPrintable(Form1->font().family()), Form1->font().pixelSize(),
          Form1->fontMetrics().height(), Form1->devicePixelRatioF());
    // The layouts' font is 11 pixels high at 96 DPI: 11 x 120 / 96 = 13.75
    // at 120 and 11 x 144 / 96 = 16.5 at 144, rounded.
    const struct {
        int dpi;
        int pixelSize;
    } sizes[] = {{96, 11}, {120, 14}, {144, 17}};
    // The logical DPI is a floating-point number, so it is rounded before being matched exactly
    // against the rows.
    const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    const auto size = std::find_if(std::begin(sizes), std::end(sizes),
                                   [dpi](const auto& row) { return row.dpi == dpi; });
    // A DPI outside the three rows fails with a message that names it. The check also has to
    // precede the next line, which would otherwise dereference the end iterator.
    QVERIFY2(size != std::end(sizes), qPrintable(QStringLiteral("no size for %1 DPI").arg(dpi)));
    QCOMPARE(Form1->font().pixelSize(), size->pixelSize);
}

void LayoutTest::windowProperties_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("hints");
    // Flags that must not be set. Without this column an extra button in the caption bar would go
    // unnoticed, as the hints column asks just for the presence of its own flags.
    QTest::addColumn<int>("absentHints");

    // CustomizeWindowHint turns off the hints Qt would add by default, so a window with this pair
    // has a caption bar with no more buttons than are named beside it.
    const int captionBar = Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    QTest::newRow("main window") << "Form1" << int(Qt::Window)
                                 << int(captionBar | Qt::WindowSystemMenuHint |
                                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
                                 << int(Qt::WindowMaximizeButtonHint | Qt::FramelessWindowHint);
    QTest::newRow("progress window")
        << "Form2" << int(Qt::Tool) << int(Qt::FramelessWindowHint)
        << int(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QTest::newRow("new-directory dialog")
        << "OKRightDlg" << int(Qt::Tool) << captionBar
        << int(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
               Qt::WindowMaximizeButtonHint | Qt::FramelessWindowHint);
}

void LayoutTest::windowProperties() {
    QFETCH(QString, window);
    QFETCH(int, type);
    QFETCH(int, hints);
    QFETCH(int, absentHints);

    QWidget* form = windowNamed(window);
    const forms::WindowLayout& layout = layoutNamed(window);
    // The same measured height goes into every scaled length, so the expected size follows the
    // font actually in use and not a fixed pixel count.
    const int height = form->fontMetrics().height();
    const QSize scaled(forms::scaleLength(layout.clientWidth, height),
                       forms::scaleLength(layout.clientHeight, height));
    QCOMPARE(form->objectName(), window);
    QCOMPARE(QString::fromLatin1(form->metaObject()->className()),
             QString::fromLatin1(layout.className));
    QCOMPARE(form->windowTitle(), QString::fromUtf8(layout.caption));
    // Building the program must not show any window. The tests that show Form1 hide it again when
    // they are done.
    QVERIFY(!form->isVisible());
    // Not resizable.
    QCOMPARE(form->minimumSize(), scaled);
    QCOMPARE(form->maximumSize(), scaled);
    QCOMPARE(form->size(), scaled);
    const int flags = int(form->windowFlags());
    // Compared for equality after masking, because the type values share bits: Qt::Tool contains
    // the Qt::Window bit, so a plain bit test would take a tool window for an ordinary one.
    QCOMPARE(flags & Qt::WindowType_Mask, type);
    QCOMPARE(flags & hints, hints);
    QCOMPARE(flags & absentHints, 0);
    QCOMPARE(form->font().family(), zarkel::fontFace(layout.font.name));
}

void LayoutTest::controls_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    for (const forms::WindowLayout* layout : kLayouts) {
        for (const forms::Control& control : *layout) {
            // The row name joins window and control, as in Form1.Label3, so that controls of the
            // same name in two windows stay apart in the results.
            QTest::addRow("%s.%s", layout->name, control.name)
                << QString::fromLatin1(layout->name) << QString::fromLatin1(control.name);
        }
    }
}

void LayoutTest::controls() {
    QFETCH(QString, window);
    QFETCH(QString, control);

    QWidget* form = windowNamed(window);
    // The result of find is dereferenced unchecked: the names come from the same table in
    // controls_data, so the row exists. The temporary byte array lives until the end of the
    // statement, long enough for the lookup.
    const forms::Control& row = *layoutNamed(window).find(control.toLatin1().constData());
    // findChild searches by object name through all levels, so a control inside a group box is
    // found too. Its direct parent is checked separately below.
    auto* widget = form->findChild<QWidget*>(control);
    QVERIFY(widget);
    // className gives the most derived class, so a subclass of the expected one fails as well.
    // QCOMPARE compares C strings by content, not by address.
    QCOMPARE(widget->metaObject()->className(), qtClassOf(row.controlClass));
    QCOMPARE(widget->parentWidget()->objectName(), QLatin1String(row.parent));

    const forms::Bounds scaled = forms::scaleBounds(row.bounds, form->fontMetrics().height());
    if (auto* label = qobject_cast<TLabel*>(widget)) {
        // Labels keep their corner and size themselves to their text.
        QVERIFY(label->AutoSize());
        QCOMPARE(label->pos(), QPoint(scaled.left, scaled.top));
        // The expected size comes from the label's own font, not from the table's width and
        // height, which are ignored for labels.
        QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        QCOMPARE(label->height(), label->fontMetrics().height());
    } else {
        QCOMPARE(widget->geometry(), QRect(scaled.left, scaled.top, scaled.width, scaled.height));
    }

    // A control the table gives no caption shows none.
    QCOMPARE(captionOf(widget), QString::fromUtf8(row.caption ? row.caption : ""));
    if (row.accessibleName) {
        QCOMPARE(widget->accessibleName(), QString::fromUtf8(row.accessibleName));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        // On Linux a combo box reads its current item as its name; the name
        // it was given tells its purpose.
        if (!qobject_cast<QComboBox*>(widget)) {
            QCOMPARE(accessible->text(QAccessible::Name), QString::fromUtf8(row.accessibleName));
        } else {
            QCOMPARE(accessible->text(QAccessible::Description),
                     QString::fromUtf8(row.accessibleName));
        }
    }

    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // QLineEdit stops at 32767 characters by default, so INT_MAX shows that the limit was
        // lifted.
        QCOMPARE(edit->maxLength(), INT_MAX);
        QVERIFY(!edit->validator());
        QCOMPARE(edit->focusPolicy(), Qt::StrongFocus);
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        // The table decides which button is the default one, while autoDefault is expected on
        // every push button whatever its row says.
        QCOMPARE(button->isDefault(), row.isDefault);
        QVERIFY(button->autoDefault());
    }
    if (qobject_cast<TSpeedButton*>(widget)) {
        // Without a focus policy the button is also left out by tabChain, so this has to agree
        // with the tab order the table gives.
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    }
    if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        QCOMPARE(bar->minimum(), row.min);
        QCOMPARE(bar->maximum(), row.max);
        QCOMPARE(bar->value(), row.position);
        QCOMPARE(bar->orientation(), Qt::Horizontal);
        QVERIFY(!bar->isTextVisible());
        QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
    }
    if (auto* bevel = qobject_cast<TBevel*>(widget)) {
        // Any shape but bsFrame is expected as bsBox, and any style but bsRaised as bsLowered. A
        // further value in either enum would need its own case here.
        QCOMPARE(bevel->Shape(),
                 row.shape == forms::BevelShape::bsFrame ? TBevel::bsFrame : TBevel::bsBox);
        QCOMPARE(bevel->BevelStyle(), row.bevelStyle == forms::BevelStyle::bsRaised
                                          ? TBevel::bsRaised
                                          : TBevel::bsLowered);
    }
    if (auto* label = qobject_cast<TLabel*>(widget)) {
        // A row without a font counts as neither blue nor underlined, and the null test must come
        // first. A row with just one of the two properties also gives false, and the label must
        // then have neither.
        const bool blueUnderlined =
            row.font && row.font->color == forms::FontColor::clBlue && row.font->underline;
        // The hint is kept in the label's own Hint(), not in Qt's tool tip, which the last check
        // of this function expects to be empty for labels as well.
        QCOMPARE(label->Hint(), row.hint ? QString::fromUtf8(row.hint) : QString());
        QCOMPARE(label->font().underline(), blueUnderlined);
        QCOMPARE(label->palette().color(QPalette::WindowText) == QColor(Qt::blue), blueUnderlined);
        QCOMPARE(label->font().pixelSize(), form->font().pixelSize());
    }
    if (auto* list = qobject_cast<TDirectoryListBox*>(widget)) {
        // Needed before the next check: sizeHintForRow returns -1 for a row that does not exist,
        // so an empty list would look like a wrong item height.
        QVERIFY(list->model()->rowCount() > 0);
        QCOMPARE(list->sizeHintForRow(0),
                 forms::scaleLength(row.itemHeight, form->fontMetrics().height()));
    }
    // Comparing two truth values checks both directions: the hand appears where the table asks for
    // it, and a control that does not ask for it has no hand.
    QCOMPARE(widget->cursor().shape() == Qt::PointingHandCursor,
             row.cursor == forms::Cursor::crHandPoint);
    // No control but the link label shows a hint.
    QVERIFY(widget->toolTip().isEmpty());
}

void LayoutTest::captionsFit_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    for (const forms::WindowLayout* layout : kLayouts) {
        for (const forms::Control& control : *layout) {
            // An edit field scrolls its text, so a long caption there is not cut off for good and
            // is not measured.
            const bool field = control.controlClass == forms::ControlClass::TEdit;
            if (control.caption && *control.caption && !field) {
                QTest::addRow("%s.%s", layout->name, control.name)
                    << QString::fromLatin1(layout->name) << QString::fromLatin1(control.name);
            }
        }
    }
}

void LayoutTest::captionsFit() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QWidget* widget = windowNamed(window)->findChild<QWidget*>(control);
    const QFontMetrics metrics = widget->fontMetrics();
    // Taken from the table and not from the widget, so the room is measured against the full
    // caption.
    const QString caption =
        QString::fromUtf8(layoutNamed(window).find(control.toLatin1().constData())->caption);
    const int textWidth = metrics.horizontalAdvance(caption);

    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        const QRect label = groupBoxLabelRect(box);
        // The label must be wide enough for the text and also lie inside the box. A wide label
        // that ran past the box's edge would pass the first check alone.
        QVERIFY2(label.width() >= textWidth, qPrintable(caption));
        QVERIFY(box->rect().contains(label));
    } else if (qobject_cast<QAbstractButton*>(widget)) {
        // Room for the text inside the button's two-pixel bevel.
        QVERIFY2(textWidth + 4 <= widget->width(), qPrintable(caption));
        // The 4 is two pixels at either side: a text 13 pixels high needs a button at least 17
        // high.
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
    for (const forms::WindowLayout* layout : kLayouts) {
        QTest::newRow(layout->name) << QString::fromLatin1(layout->name);
    }
}

void LayoutTest::tabOrder() {
    QFETCH(QString, window);
    QWidget* form = windowNamed(window);
    QStringList order;
    const forms::WindowLayout& layout = layoutNamed(window);
    // This overload works on the table and gives indexes into layout.controls in the expected
    // order. The one above in this file walks the real widgets, and the two lists must agree.
    for (std::size_t index : forms::tabChain(layout)) {
        order << QString::fromLatin1(layout.controls[index].name);
    }
    QCOMPARE(names(tabChain(form)), order);

    // Tab walks the chain and comes round to the first control again.
    if (form == Form1) {
        QVERIFY(m_program->showMain());
        // Showing the window has to put the focus on the drive box, the start of the walk below.
        QCOMPARE(QApplication::focusWidget(), Form1->DriveComboBox1);
        QStringList visited;
        for (int i = 0; i < order.size(); ++i) {
            // The name is noted before the key is sent, so as many presses as there are controls
            // record each stop once and leave the focus one step past the last, back on the first.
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
    for (const forms::Control& control : forms::mainWindowLayout) {
        // A control without an event has no handler to look for.
        if (control.event != forms::Event::None) {
            QTest::newRow(control.name)
                << QString::fromLatin1(control.name) << QString::fromLatin1(control.handler);
        }
    }
}

// Handlers for every event of the main window's table that record nothing.
static zarkel::HandlerMap silentHandlers() {
    zarkel::HandlerMap handlers;
    for (const forms::Control& control : forms::mainWindowLayout) {
        // buildWindow refuses a map that lacks a handler, so the whole table is covered. Controls
        // that share a handler just write the same entry again.
        if (control.handler) {
            handlers[control.handler] = [](zarkel::Sender) {};
        }
    }
    return handlers;
}

void LayoutTest::eventsBoundByName() {
    QFETCH(QString, control);
    QFETCH(QString, handler);

    // The main window's layout built onto a plain window whose handlers
    // only record who called them.
    QStringList calls;
    QList<QObject*> senders;
    zarkel::HandlerMap handlers = silentHandlers();
    // Every silent handler is replaced by one that notes its own name. The name is copied into the
    // lambda, while the two lists are captured by reference; they are declared before the window
    // and so outlive it.
    for (auto& [name, function] : handlers) {
        function = [&calls, &senders,
                    called = QString::fromStdString(name)](zarkel::Sender sender) {
            calls << called;
            senders << sender;
        };
    }
    QWidget window;
    const zarkel::BuiltWindow built =
        zarkel::buildWindow(&window, forms::mainWindowLayout, handlers);
    QWidget* widget = built.widget(control.toStdString());
    // Drops whatever handlers recorded while the window was being built, so that what follows
    // counts the one event alone.
    calls.clear();
    senders.clear();

    if (auto* drive = qobject_cast<TDriveComboBox*>(widget)) {
        // The signal is emitted directly, since a click on a combo box opens its list and chooses
        // nothing.
        emit drive->Change();
    } else {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Comparing the whole list also fails when the handler ran twice or another one ran besides
    // it.
    QCOMPARE(calls, QStringList{handler});
    // value(0) gives a null pointer for an empty list, where indexing would be out of range.
    QCOMPARE(senders.value(0), widget);
}

void LayoutTest::handlerErrorShownInErrorBox() {
    // An error a handler raises ends it, is shown in the standard error box
    // and goes no further than the event loop.
    zarkel::HandlerMap handlers = silentHandlers();
    bool after = false;
    handlers["ProcessIt"] = [&after](zarkel::Sender) {
        throw rtl::EConvertError("'x' is not a valid integer value");
        after = true;
    };
    QWidget window;
    const zarkel::BuiltWindow built =
        zarkel::buildWindow(&window, forms::mainWindowLayout, handlers);
    // Set up before the click, so that it is already watching when the box appears.
    BoxWatcher watcher;
    QTest::mouseClick(built.widget("SpeedButton2"), Qt::LeftButton);
    QCOMPARE(watcher.boxes().size(), 1);
    QCOMPARE(watcher.boxes()[0].objectName, QStringLiteral("ErrorBox"));
    // The error was raised without a full stop; the box adds it.
    QCOMPARE(watcher.boxes()[0].text, QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(watcher.boxes()[0].title, QStringLiteral("Zarkel"));
    QVERIFY(!after);
}

void LayoutTest::missingHandlerRefused() {
    QWidget window;
    // Only one of the table's handlers is supplied. A missing one must stop the building with an
    // exception, not leave a control that silently does nothing.
    zarkel::HandlerMap handlers = {{"ProcessIt", [](QObject*) {}}};
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
                             zarkel::buildWindow(&window, forms::mainWindowLayout, handlers));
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
    // This argument begins with the same letters as -style but is a different option, so matching
    // by prefix alone would wrongly count it.
    QTest::newRow("other argument") << QStringList{"-stylesheet", "x.qss"} << "" << false;
}

void LayoutTest::styleChosenByUser() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, override);
    QFETCH(bool, chosen);
    const QByteArray previous = qgetenv("QT_STYLE_OVERRIDE");
    qputenv("QT_STYLE_OVERRIDE", override.toLocal8Bit());
    // The first entry stands where the program's name goes in argv. The row with -style and fusion
    // therefore passes a count of 3.
    QList<QByteArray> storage = {QByteArray("zarkel")};
    for (const QString& argument : arguments) {
        storage << argument.toLocal8Bit();
    }
    std::vector<char*> argv;
    // The pointers are taken after the list is complete, because adding to it could move the
    // arrays they point into. The list must also outlive the call below.
    for (QByteArray& argument : storage) {
        argv.push_back(argument.data());
    }
    const bool result = zarkel::styleChosenByUser(int(argv.size()), argv.data());
    // Restored before the comparison: a failed QCOMPARE returns from the function at once and
    // would leave the variable changed for later tests.
    qputenv("QT_STYLE_OVERRIDE", previous);
    QCOMPARE(result, chosen);
}

void LayoutTest::progressBarDrawnInBlocks() {
    // Half full: along the bar's middle line the filled half alternates
    // between blocks and gaps, the empty half is one colour.
    QProgressBar* bar = Form2->ProgressBar1;
    bar->setValue(50);
    const QImage image = bar->grab().toImage();
    // Put back as soon as the picture is taken, so that a failed check below does not leave the
    // shared bar half full.
    bar->setValue(0);
    const QColor fill = bar->palette().color(QPalette::Highlight);
    // The image is in device pixels and the bar's width is not, so positions are divided by this
    // ratio. With a bar 200 wide at ratio 2, a last filled pixel at 199 becomes 99.5, half a pixel
    // from the middle at 100.
    const qreal ratio = image.devicePixelRatio();
    const int y = int(image.height() / 2);
    int blocks = 0;
    bool inBlock = false;
    int lastFilled = -1;
    for (int x = 0; x < image.width(); ++x) {
        // The match is exact, so a pixel of a blended colour counts as a gap.
        const bool filled = image.pixelColor(x, y) == fill;
        // A block is counted where filled pixels begin, so filled, filled, gap, filled makes two.
        if (filled && !inBlock) {
            ++blocks;
        }
        if (filled) {
            lastFilled = x;
        }
        inBlock = filled;
    }
    // A bar filled in one solid stretch would give a count of 1 and fail.
    QVERIFY2(blocks >= 5, qPrintable(QString::number(blocks)));
    // The blocks end about halfway along.
    QVERIFY(qAbs(lastFilled / ratio - bar->width() / 2.0) < bar->height());
}

void LayoutTest::linkLabelReadAsLink() {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Form1->Label3);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Link);
    QCOMPARE(accessible->text(QAccessible::Name), QString::fromLatin1(forms::kMakerAddress));
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Click here!"));
    // Checked before the next line, which uses the interface to ask for the press action, the
    // means for assistive tools to follow the link.
    QVERIFY(accessible->actionInterface());
    QVERIFY(accessible->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

void LayoutTest::mainWindowCentredAndFixed() {
    QVERIFY(m_program->showMain());
    // The whole screen, not the area left free by panels, is what the window is centred on, and it
    // is measured with its frame.
    const QRect screen = Form1->screen()->geometry();
    const QRect frame = Form1->frameGeometry();
    // A frame 500 wide on a screen 1920 wide starts 710 from the left edge. If the frame is wider
    // than the screen the difference is negative, and qMax keeps it at the edge.
    QCOMPARE(frame.left(), screen.left() + qMax(0, (screen.width() - frame.width()) / 2));
    QCOMPARE(frame.top(), screen.top() + qMax(0, (screen.height() - frame.height()) / 2));
    // The window cannot be maximised.
    Form1->showMaximized();
    QCOMPARE(Form1->size(), Form1->minimumSize());
    Form1->hide();
    // Clears the maximised state, which hiding alone would keep, and the second hide leaves the
    // window out of sight again.
    Form1->showNormal();
    Form1->hide();
}

// Supplies main with the QApplication the widgets need. The generated file is included after it
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(LayoutTest)
#include "tst_Layout.moc"
