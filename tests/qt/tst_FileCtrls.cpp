// The directory list and the drive chooser on temporary trees: the lines
// and their order, opening by double-click and Enter, the coupling with the
// process's current directory, Update, errors, and the chooser's picks.

#include "ModalBox.h"
#include "forms/WindowLayout.h"
#include "qt/Application.h"
#include "qt/CollatorOrder.h"
#include "qt/FileCtrls.h"
#include "qt/StyleAndFonts.h"
#include "qt/main.h"
#include "rtl/CurrentDir.h"
#include "rtl/FileSystem.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cerrno>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using LineKind = TDirectoryListBox::LineKind;

// Delegates to the real file system but refuses to enter one directory, as
// the system does where permissions forbid it (the tests run as root, whom
// permissions do not stop).
class DenyingFileSystem final : public rtl::FileSystem {
public:
    explicit DenyingFileSystem(std::string denied) : m_denied(std::move(denied)) {}

    bool directoryExists(const std::string& name) override {
        return rtl::systemFileSystem().directoryExists(name);
    }
    bool createDir(const std::string& dir) override {
        return rtl::systemFileSystem().createDir(dir);
    }
    std::string currentDir() override { return rtl::systemFileSystem().currentDir(); }
    int setCurrentDir(const std::string& dir) override {
        return dir == m_denied ? EACCES : rtl::systemFileSystem().setCurrentDir(dir);
    }
    int listSubdirectories(const std::string& dir, std::vector<std::string>& names) override {
        return rtl::systemFileSystem().listSubdirectories(dir, names);
    }

private:
    std::string m_denied;
};

// Closes the first modal box once it is up and keeps what it showed. The
// box runs its own loop inside the handler that raised it; the timer fires
// in there.
class BoxCloser : public QObject {
public:
    BoxCloser() {
        whenBoxOpens(this, [this](QWidget* box) {
            m_seen = describeBox(box);
            rejectBox(box);
        });
    }
    // Whether the standard error box came up.
    bool seen() const { return m_seen.objectName == QLatin1String("ErrorBox"); }
    bool anySeen() const { return m_seen.found; }
    QString text() const { return m_seen.text; }

private:
    BoxSeen m_seen;
};

QString Str(const std::string& text) {
    return QString::fromStdString(text);
}

std::string Std(const QString& text) {
    return text.toStdString();
}

// One text per line: level, kind (P path, O open, S subdirectory), name.
QStringList Lines(const TDirectoryListBox& list) {
    QStringList lines;
    const QAbstractItemModel* model = list.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const auto kind =
            static_cast<LineKind>(index.data(TDirectoryListBox::LineKindRole).toInt());
        const char* kindText = kind == LineKind::Path ? "P" : kind == LineKind::Open ? "O" : "S";
        lines << QStringLiteral("%1 %2 %3")
                     .arg(index.data(TDirectoryListBox::LineLevelRole).toInt())
                     .arg(QLatin1String(kindText), index.data(Qt::DisplayRole).toString());
    }
    return lines;
}

// The path lines expected for an absolute directory: the root, every
// component, the last one open.
QStringList PathLines(const QString& dir) {
    QStringList lines;
    const QStringList parts = dir.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    lines << QStringLiteral("0 %1 /").arg(parts.isEmpty() ? "O" : "P");
    for (int i = 0; i < parts.size(); ++i)
        lines << QStringLiteral("%1 %2 %3")
                     .arg(i + 1)
                     .arg(i + 1 == parts.size() ? "O" : "P", parts[i]);
    return lines;
}

QStringList SubLines(int level, const QStringList& names) {
    QStringList lines;
    for (const QString& name : names)
        lines << QStringLiteral("%1 S %2").arg(level).arg(name);
    return lines;
}

int RowOf(const TDirectoryListBox& list, const QString& text) {
    const QModelIndexList found =
        list.model()->match(list.model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    return found.isEmpty() ? -1 : found.first().row();
}

void DoubleClickRow(TDirectoryListBox& list, int row) {
    const QModelIndex index = list.model()->index(row, 0);
    list.scrollTo(index);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                       list.visualRect(index).center());
}

void PressEnterOnRow(TDirectoryListBox& list, int row) {
    list.setFocus();
    list.setCurrentIndex(list.model()->index(row, 0));
    QTest::keyClick(&list, Qt::Key_Return);
}

// The list's lines are scrolled as at start and after a rebuild: with the
// root as the top line when the open line fits below it, otherwise with the
// open line as the last whole line.
void CheckPathLinesShown(const TDirectoryListBox& list, bool rootOnTop) {
    const QAbstractItemModel* model = list.model();
    int openRow = -1;
    for (int row = 0; row < model->rowCount() && openRow < 0; ++row) {
        if (model->index(row, 0).data(TDirectoryListBox::LineKindRole).toInt() ==
            static_cast<int>(LineKind::Open))
            openRow = row;
    }
    QVERIFY(openRow > 0);
    const QRect viewport = list.viewport()->rect();
    const QRect root = list.visualRect(model->index(0, 0));
    const QRect open = list.visualRect(model->index(openRow, 0));
    QVERIFY2(open.top() >= 0 && open.bottom() <= viewport.bottom(),
             "the open line is out of sight");
    if (rootOnTop) {
        QCOMPARE(root.top(), 0);
    } else {
        QVERIFY2(root.bottom() < 0, "the root cannot be seen with the open line");
        QVERIFY2(open.bottom() + open.height() > viewport.bottom(),
                 "scrolled further than the open line needs");
    }
    // Deep lines are wider than the list; they still start at its left.
    QCOMPARE(root.left(), 0);
    QCOMPARE(open.left(), 0);
}

// Puts the named style in use for the application while it lives.
class StyleInUse {
public:
    explicit StyleInUse(const QString& name) : m_previous(QApplication::style()->name()) {
        QApplication::setStyle(QStyleFactory::create(name));
    }
    StyleInUse(const StyleInUse&) = delete;
    StyleInUse& operator=(const StyleInUse&) = delete;
    ~StyleInUse() { QApplication::setStyle(QStyleFactory::create(m_previous)); }

private:
    QString m_previous;
};

// Draws each line as the style draws an item, indented as the list indents
// its levels (8 design pixels a level): what the list's own drawing of its
// lines must give, pixel for pixel.
class StyleDrawnLines final : public QStyledItemDelegate {
public:
    StyleDrawnLines(const TDirectoryListBox& list, QObject* parent)
        : QStyledItemDelegate(parent), m_lines(*list.itemDelegate()),
          m_indent(std::max(1, forms::scaleLength(8, list.fontMetrics().height()))) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() +
                              index.data(TDirectoryListBox::LineLevelRole).toInt() * m_indent);
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return m_lines.sizeHint(option, index);
    }

private:
    const QAbstractItemDelegate& m_lines;
    int m_indent;
};

// A window with a line edit above a directory list.
struct ListInAWindow {
    QWidget window;
    QLineEdit* field = nullptr;
    TDirectoryListBox* list = nullptr;

    // Makes the field and the list, width wide and height high below it,
    // shows the window, puts the keyboard focus in the list or in the field
    // and makes the named line, if any, the current one.
    void show(int width, int height, bool listFocused, const QString& current) {
        field = new QLineEdit(&window);
        list = new TDirectoryListBox(&window);
        list->setGeometry(0, 30, width, height);
        window.resize(width, height + 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* focus = listFocused ? static_cast<QWidget*>(list) : field;
        focus->setFocus();
        QTRY_VERIFY(focus->hasFocus());
        if (!current.isEmpty())
            list->setCurrentIndex(list->model()->index(RowOf(*list, current), 0));
    }
};

// Picks an entry of the chooser the way the user does: opens the list,
// moves to the entry and presses Enter.
void PickEntry(TDriveComboBox& chooser, int row) {
    chooser.showPopup();
    QAbstractItemView* view = chooser.view();
    QTRY_VERIFY(view->isVisible());
    view->setCurrentIndex(chooser.model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
}

// What a screen reader reads of each line of the list: its name and the
// states that change from line to line, as "name [selected] [focused]
// [expanded] [offscreen]".
QStringList LineStates(TDirectoryListBox& list) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&list);
    QStringList read;
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface* line = accessible->child(i);
        const QAccessible::State state = line->state();
        QString text = line->text(QAccessible::Name);
        for (const auto& [on, word] :
             {std::pair{state.selected, " selected"}, std::pair{state.focused, " focused"},
              std::pair{state.expanded, " expanded"}, std::pair{state.offscreen, " offscreen"}}) {
            if (on)
                text += QLatin1String(word);
        }
        read << text;
    }
    return read;
}

// Records what the program tells screen readers of the list's lines
// gaining the keyboard focus, while it lives.
class FocusEvents {
public:
    explicit FocusEvents(QObject* list) {
        s_list = list;
        s_seen.clear();
        QAccessible::setActive(true);
        m_previous = QAccessible::installUpdateHandler(&FocusEvents::record);
    }
    FocusEvents(const FocusEvents&) = delete;
    FocusEvents& operator=(const FocusEvents&) = delete;
    ~FocusEvents() {
        QAccessible::installUpdateHandler(m_previous);
        QAccessible::setActive(false);
        s_list = nullptr;
    }
    // The names of the lines a focus event named.
    QStringList seen() const { return s_seen; }

private:
    static void record(QAccessibleEvent* event) {
        if (event->type() == QAccessible::Focus && event->object() == s_list &&
            event->child() >= 0) {
            QAccessibleInterface* line = event->accessibleInterface();
            s_seen << (line ? line->text(QAccessible::Name) : QStringLiteral("?"));
        }
    }

    static inline QObject* s_list = nullptr;
    static inline QStringList s_seen;
    QAccessible::UpdateHandler m_previous = nullptr;
};

} // namespace

class TestFileCtrls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // First: the check of what the process has loaded needs a process in
    // which no other window has run yet.
    void mainWindowLoadsNoImagePlugin();
    void driveGlyphsDiffer();

    void lineStructure_data();
    void lineStructure();
    void rootIsTheOpenLine();
    void linesReadAsATree_data();
    void linesReadAsATree();
    void lineStates_data();
    void lineStates();
    void linesOutOfViewAreOffscreen();
    void pressOpensTheLine();
    void sortOrder_data();
    void sortAgreesWithTheCollator_data();
    void sortAgreesWithTheCollator();
    void sortOrder();
    void open_data();
    void open();
    void singleClickOnlyHighlights();
    void updateShowsNewDirectories();
    void updateAfterOpenDirectoryVanished();
    void openFailure_data();
    void openFailure();
    void startShowsPathLines_data();
    void startShowsPathLines();
    void rebuildShowsPathLines_data();
    void rebuildShowsPathLines();
    void linesLookAsTheStyleDrawsThem_data();
    void linesLookAsTheStyleDrawsThem();
    void scrollBarFollowsTheLines_data();
    void scrollBarFollowsTheLines();
    void keysMoveAlongTheLines_data();
    void keysMoveAlongTheLines();

    void chooserStartsOnDriveOfCurrentDirectory();
    void chooserRaisesChangeOnceWhenFirstShown();
    void chooserFollowsListOntoAnotherDrive();
    void pick_data();
    void pick();
    void failedPick_data();
    void failedPick();
    void dropDownShowsWholeItems();
    void noLineFocusedAfterPick();

private:
    QString path(const QString& relative = QString()) const {
        return relative.isEmpty() ? m_root : m_root + QLatin1Char('/') + relative;
    }
    void makeDirs(const QStringList& relatives) const {
        for (const QString& relative : relatives)
            QVERIFY(QDir().mkpath(path(relative)));
    }
    // parent/<prefix>0 ... parent/<prefix><count - 1>, the numbers padded
    // with zeros to width digits.
    void makeNumberedDirs(const QString& parent, const QString& prefix, int count,
                          int width = 0) const {
        for (int i = 0; i < count; ++i)
            QVERIFY(QDir().mkpath(path(parent + QLatin1Char('/') + prefix +
                                       QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0')))));
    }
    std::vector<rtl::DriveInfo> sampleDrives() const;

    std::string m_startDir;
    QTemporaryDir* m_tmp = nullptr;
    QString m_root;
};

void TestFileCtrls::initTestCase() {
    m_startDir = rtl::GetCurrentDir();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The error box a failed open shows is the one of the toolkit the
    // application puts in use.
    zarkel::Initialize();
}

void TestFileCtrls::init() {
    m_tmp = new QTemporaryDir;
    QVERIFY(m_tmp->isValid());
    m_root = QDir(m_tmp->path()).canonicalPath();
    makeDirs({"a/b/x", "a/b/Y", "a/b/z", "c"});
    rtl::ChDir(Std(m_root));
}

void TestFileCtrls::cleanup() {
    rtl::ChDir(m_startDir);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    delete m_tmp;
    m_tmp = nullptr;
    const auto visibleWindow = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(),
                           [](const QWidget* window) { return window->isVisible(); });
    };
    QTRY_VERIFY(!visibleWindow());
}

// --- Start-up: the main window's glyphs are drawn, not read from files ---

void TestFileCtrls::mainWindowLoadsNoImagePlugin() {
    // The program's own style; others may draw frames from pictures.
    StyleInUse classic(QStringLiteral("Windows"));
    TForm1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        QSKIP("this system shows no mapped files");
    const QByteArray mapped = maps.readAll();
    QVERIFY2(!mapped.contains("/imageformats/"), "an image-format plugin is loaded");
    QVERIFY2(!mapped.contains("libjpeg"), "the JPEG library is loaded");
}

void TestFileCtrls::driveGlyphsDiffer() {
    const rtl::DriveKind kinds[] = {rtl::DriveKind::Removable, rtl::DriveKind::Fixed,
                                    rtl::DriveKind::Network, rtl::DriveKind::CdRom,
                                    rtl::DriveKind::Ram};
    std::vector<rtl::DriveInfo> drives;
    for (const rtl::DriveKind kind : kinds) {
        rtl::DriveInfo info;
        info.kind = kind;
        info.mountPoint = Std(path(QString::number(drives.size())));
        drives.push_back(info);
    }
    TDriveComboBox chooser(drives);
    QCOMPARE(chooser.count(), 5);
    std::vector<QImage> glyphs;
    for (int i = 0; i < chooser.count(); ++i) {
        const QImage glyph = chooser.itemIcon(i).pixmap(QSize(16, 16)).toImage();
        QVERIFY2(!glyph.isNull(), qPrintable(chooser.itemText(i)));
        for (const QImage& other : glyphs)
            QVERIFY2(glyph != other, qPrintable(chooser.itemText(i)));
        glyphs.push_back(glyph);
    }
}

void TestFileCtrls::lineStructure_data() {
    QTest::addColumn<QString>("open");
    QTest::addColumn<QStringList>("subdirectories");

    QTest::newRow("nested, with subdirectories") << "a/b" << QStringList{"x", "Y", "z"};
    QTest::newRow("no subdirectories") << "a/b/x" << QStringList{};
    QTest::newRow("one level down") << "a" << QStringList{"b"};
}

void TestFileCtrls::lineStructure() {
    QFETCH(QString, open);
    QFETCH(QStringList, subdirectories);

    // The list starts at the current directory.
    rtl::ChDir(Std(path(open)));
    TDirectoryListBox list;
    QCOMPARE(Str(list.Directory()), path(open));

    const QStringList pathLines = PathLines(path(open));
    QCOMPARE(Lines(list), pathLines + SubLines(static_cast<int>(pathLines.size()), subdirectories));

    // The open line is highlighted.
    const int openRow = static_cast<int>(pathLines.size()) - 1;
    QCOMPARE(list.currentIndex().row(), openRow);
    QVERIFY(list.selectionModel()->isRowSelected(openRow, QModelIndex()));

    // Each kind of line has a glyph of its own.
    const QAbstractItemModel* model = list.model();
    const auto glyph = [&](int row) {
        return qvariant_cast<QIcon>(model->index(row, 0).data(Qt::DecorationRole))
            .pixmap(16)
            .toImage();
    };
    QVERIFY(glyph(0) != glyph(openRow));
    // Not greyed out while the list is disabled (behind a modal box).
    QCOMPARE(qvariant_cast<QIcon>(model->index(0, 0).data(Qt::DecorationRole))
                 .pixmap(16, QIcon::Disabled)
                 .toImage(),
             glyph(0));
    if (!subdirectories.isEmpty()) {
        QVERIFY(glyph(openRow + 1) != glyph(0));
        QVERIFY(glyph(openRow + 1) != glyph(openRow));
    }
}

void TestFileCtrls::rootIsTheOpenLine() {
    rtl::ChDir("/");
    TDirectoryListBox list;
    QCOMPARE(list.Directory(), std::string("/"));
    const QStringList lines = Lines(list);
    QCOMPARE(lines.first(), QStringLiteral("0 O /"));
    for (int row = 1; row < lines.size(); ++row)
        QVERIFY2(lines[row].startsWith(QLatin1String("1 S ")), qPrintable(lines[row]));
    QVERIFY(lines.size() > 1);
    QCOMPARE(list.currentIndex().row(), 0);
}

void TestFileCtrls::linesReadAsATree_data() {
    QTest::addColumn<QString>("open");
    QTest::addColumn<QStringList>("subdirectories");

    QTest::newRow("with subdirectories") << "t1/t2" << QStringList{"c", "d"};
    QTest::newRow("no subdirectories") << "t3" << QStringList();
}

void TestFileCtrls::linesReadAsATree() {
    // A screen reader reads what the glyphs and the indentation show: the
    // drive, the directories on the path ("expanded"), the open one, and
    // each line's level.
    QFETCH(QString, open);
    QFETCH(QStringList, subdirectories);
    makeDirs({open});
    for (const QString& name : subdirectories)
        makeDirs({open + QLatin1Char('/') + name});
    rtl::ChDir(Std(path(open)));
    TDirectoryListBox list;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&list);
    QVERIFY(accessible);

    const QStringList parts = path(open).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList expected{QStringLiteral("/, drive, level 1")};
    for (int i = 0; i + 1 < parts.size(); ++i)
        expected << QStringLiteral("%1, level %2").arg(parts[i]).arg(i + 2);
    expected
        << QStringLiteral("%1, open directory, level %2").arg(parts.last()).arg(parts.size() + 1);
    for (const QString& name : subdirectories)
        expected << QStringLiteral("%1, level %2").arg(name).arg(parts.size() + 2);

    QStringList read;
    QList<bool> expanded;
    for (int i = 0; i < accessible->childCount(); ++i) {
        read << accessible->child(i)->text(QAccessible::Name);
        const QAccessible::State state = accessible->child(i)->state();
        QCOMPARE(state.expandable, state.expanded);
        expanded << state.expanded;
    }
    QCOMPARE(read, expected);
    // The lines on the path above the open one are expanded, and only they.
    QList<bool> onPath(expected.size(), false);
    std::fill(onPath.begin(), onPath.begin() + parts.size(), true);
    QCOMPARE(expanded, onPath);
    // The open line is the one selected.
    QVERIFY(accessible->child(int(parts.size()))->state().selected);
    // The lines show as they did.
    QCOMPARE(list.model()->index(0, 0).data(Qt::DisplayRole).toString(), QStringLiteral("/"));

    // At the root, the drive's line is the open one.
    rtl::ChDir("/");
    TDirectoryListBox atRoot;
    QCOMPARE(QAccessible::queryAccessibleInterface(&atRoot)->child(0)->text(QAccessible::Name),
             QStringLiteral("/, drive, open directory, level 1"));
}

void TestFileCtrls::lineStates_data() {
    QTest::addColumn<bool>("listHasFocus");
    QTest::addColumn<QString>("highlighted");
    QTest::addColumn<QStringList>("states");

    // The list opened at a/b, whose subdirectories are x, Y and z; the
    // root and the temporary folders above a are expanded lines as a is.
    const QStringList below{"x, level %1", "Y, level %1", "z, level %1"};
    QTest::newRow("list focused") << true << QString()
                                  << QStringList{"a, level %2 expanded",
                                                 "b, open directory, level %3 selected focused",
                                                 below[0], below[1], below[2]};
    QTest::newRow("focus elsewhere")
        << false << QString()
        << QStringList{"a, level %2 expanded", "b, open directory, level %3 selected", below[0],
                       below[1], below[2]};
    QTest::newRow("line highlighted, list focused")
        << true << "Y"
        << QStringList{"a, level %2 expanded", "b, open directory, level %3", below[0],
                       "Y, level %1 selected focused", below[2]};
    QTest::newRow("line highlighted, focus elsewhere")
        << false << "Y"
        << QStringList{"a, level %2 expanded", "b, open directory, level %3", below[0],
                       "Y, level %1 selected", below[2]};
}

void TestFileCtrls::lineStates() {
    // Each line says what is true of it: selected while highlighted,
    // focused only while the list has the keyboard focus and the line is
    // its current one, expanded on the path down to the open directory.
    QFETCH(bool, listHasFocus);
    QFETCH(QString, highlighted);
    QFETCH(QStringList, states);
    rtl::ChDir(Std(path("a/b")));
    ListInAWindow shown;
    shown.show(300, 400, listHasFocus, highlighted);
    if (QTest::currentTestFailed())
        return;
    TDirectoryListBox* list = shown.list;

    const int depth = int(path("a/b").split(QLatin1Char('/'), Qt::SkipEmptyParts).size());
    QStringList expected{QStringLiteral("/, drive, level 1 expanded")};
    const QStringList parts = path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i)
        expected << QStringLiteral("%1, level %2 expanded").arg(parts[i]).arg(i + 2);
    for (const QString& line : states)
        expected << QString(line)
                        .replace(QLatin1String("%1"), QString::number(depth + 2))
                        .replace(QLatin1String("%2"), QString::number(depth))
                        .replace(QLatin1String("%3"), QString::number(depth + 1));
    QCOMPARE(LineStates(*list), expected);

    // Whatever the line, the same kind of object: a list item that can be
    // focused and selected, available while the window takes commands.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
    QCOMPARE(accessible->role(), QAccessible::List);
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface* line = accessible->child(i);
        QCOMPARE(line->role(), QAccessible::ListItem);
        QCOMPARE(line->parent(), accessible);
        QCOMPARE(accessible->indexOfChild(line), i);
        QVERIFY(line->state().focusable);
        QVERIFY(line->state().selectable);
        QVERIFY(!line->state().disabled);
        QCOMPARE(accessible->childAt(line->rect().center().x(), line->rect().center().y()), line);
    }
}

void TestFileCtrls::linesOutOfViewAreOffscreen() {
    // A screen reader's review of the window reads the lines that show:
    // those scrolled out of the list's view say they are off screen.
    makeNumberedDirs("c", "d", 40, 2);
    rtl::ChDir(Std(path("c")));
    TDirectoryListBox list;
    list.resize(200, 120);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&list);
    int shown = 0;
    for (int i = 0; i < accessible->childCount(); ++i) {
        const QRect line = list.visualRect(list.model()->index(i, 0));
        const bool inView = list.viewport()->rect().intersects(line);
        QCOMPARE(accessible->child(i)->state().offscreen, !inView);
        shown += inView ? 1 : 0;
    }
    QVERIFY(shown > 0);
    QVERIFY(shown < accessible->childCount());
}

void TestFileCtrls::pressOpensTheLine() {
    // A screen reader's Press on a line opens it as Enter does; the lines'
    // objects are made anew for the new lines.
    rtl::ChDir(Std(path("a")));
    TDirectoryListBox list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy opened(&list, &TDirectoryListBox::DirectoryChanged);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&list);
    QAccessibleInterface* line = accessible->child(RowOf(list, QStringLiteral("b")));
    QVERIFY(line->actionInterface());
    QCOMPARE(line->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
    line->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(Str(list.Directory()), path("a/b"));
    const QAccessibleInterface* open = accessible->child(RowOf(list, QStringLiteral("b")));
    QCOMPARE(open->text(QAccessible::Name).section(QLatin1Char(','), 0, 1),
             QStringLiteral("b, open directory"));
    QVERIFY(open->state().selected);
}

void TestFileCtrls::sortOrder_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("entries"); // "file:" marks a file
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("mixed case") << "en_US"
                                << QStringList{"beta", "Alpha", "alpha2", "Gamma", "delta"}
                                << QStringList{"Alpha", "alpha2", "beta", "delta", "Gamma"};
    QTest::newRow("equal but for case")
        << "en_US" << QStringList{"abc", "ABC", "Abc"} << QStringList{"ABC", "Abc", "abc"};
    QTest::newRow("hidden directories and files left out")
        << "en_US" << QStringList{".git", "src", ".config", "file:README", "doc", "file:.profile"}
        << QStringList{"doc", "src"};
    QTest::newRow("non-ASCII names")
        << "en_US" << QStringList{"zebra", "Äpfel", "apple", "ärger", "Zürich", "éclair", "Eagle"}
        << QStringList{"Äpfel", "apple", "ärger", "Eagle", "éclair", "zebra", "Zürich"};
    QTest::newRow("locale order (Swedish)") << "sv_SE" << QStringList{"zebra", "Äpfel", "apple"}
                                            << QStringList{"apple", "zebra", "Äpfel"};
    QTest::newRow("C locale still ignores case")
        << "C" << QStringList{"beta", "Alpha", "Gamma", "delta"}
        << QStringList{"Alpha", "beta", "delta", "Gamma"};
}

void TestFileCtrls::sortOrder() {
    QFETCH(QString, locale);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, expected);

    QLocale::setDefault(QLocale(locale));
    QVERIFY(QDir().mkpath(path("sorted")));
    for (const QString& entry : entries) {
        if (entry.startsWith(QLatin1String("file:"))) {
            QFile file(path("sorted/" + entry.mid(5)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(path("sorted/" + entry)));
        }
    }
    rtl::ChDir(Std(path("sorted")));
    TDirectoryListBox list;

    const QStringList pathLines = PathLines(path("sorted"));
    QCOMPARE(Lines(list), pathLines + SubLines(static_cast<int>(pathLines.size()), expected));
}

// Many names, so that the quick sort's keys cannot hold every leading
// character and names alike at the front, equal but for case, numbered,
// with digits, punctuation and letters outside ASCII all occur: the lines'
// order must be what sorting every name by the collator gives.
void TestFileCtrls::sortAgreesWithTheCollator_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("alphabet");

    const QString ascii = QStringLiteral("aAbBcCdDzZ0123456789_- .~");
    const QString nonAscii = ascii + QStringLiteral("\u00e4\u00c4\u00e9\u00df");
    for (const QString& locale : {QStringLiteral("C"), QStringLiteral("en_US"),
                                  QStringLiteral("sv_SE"), QStringLiteral("cs_CZ")}) {
        QTest::newRow(qPrintable(locale + QStringLiteral(", ASCII"))) << locale << ascii;
        QTest::newRow(qPrintable(locale + QStringLiteral(", beyond ASCII"))) << locale << nonAscii;
    }
}

void TestFileCtrls::sortAgreesWithTheCollator() {
    QFETCH(QString, locale);
    QFETCH(QString, alphabet);

    QLocale::setDefault(QLocale(locale));
    std::mt19937 random(4321);
    std::set<std::string> unique;
    std::vector<std::string> names;
    const auto add = [&](const QString& name) {
        const std::string bytes = name.toStdString();
        if (unique.insert(bytes).second)
            names.push_back(bytes);
    };
    for (int i = 1; i <= 1200; ++i) {
        add(QStringLiteral("Dir%1").arg(i));
        if (i % 7 == 0)
            add(QStringLiteral("dIR%1").arg(i));
    }
    while (names.size() < 6000) {
        QString name;
        const int length = 1 + static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i)
            name += alphabet[static_cast<int>(random() % alphabet.size())];
        add(name);
        // The same name in other cases, and with a long tail after it.
        add(name.toUpper());
        if (random() % 4 == 0)
            add(name + QStringLiteral("-same-long-tail-") + QString::number(random() % 50));
        // Names that part anywhere after a long common front.
        QString front = name.left(9);
        for (int i = 0; i < 4; ++i)
            front += alphabet[static_cast<int>(random() % alphabet.size())];
        add(front);
    }
    std::shuffle(names.begin(), names.end(), random);

    const zarkel::CollatorOrder order;
    std::vector<std::string> sorted;
    for (const std::uint32_t i : chooser::sortedOrder(names, order))
        sorted.push_back(names[i]);
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
        return chooser::nameBefore(order, a, b);
    });
    QCOMPARE(sorted.size(), expected.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i] != expected[i])
            QFAIL(qPrintable(
                QStringLiteral("line %1: \"%2\" where sorting gives \"%3\"")
                    .arg(i)
                    .arg(QString::fromStdString(sorted[i]), QString::fromStdString(expected[i]))));
    }
}

void TestFileCtrls::open_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected"); // relative to the tree; "/" for the root

    QTest::newRow("subdirectory by double-click") << false << "Y"
                                                  << "a/b/Y";
    QTest::newRow("subdirectory by Enter") << true << "z"
                                           << "a/b/z";
    QTest::newRow("ancestor by double-click") << false << "a"
                                              << "a";
    QTest::newRow("ancestor by Enter") << true << "a"
                                       << "a";
    QTest::newRow("root by Enter") << true << "/"
                                   << "/";
    QTest::newRow("open line by double-click does nothing") << false << "b"
                                                            << "a/b";
    QTest::newRow("open line by Enter does nothing") << true << "b"
                                                     << "a/b";
}

void TestFileCtrls::open() {
    QFETCH(bool, byEnter);
    QFETCH(QString, line);
    QFETCH(QString, expected);

    TDirectoryListBox list;
    list.resize(300, 400);
    list.SetDirectory(Std(path("a/b")));
    QCOMPARE(rtl::GetCurrentDir(), Std(path("a/b")));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    const int row = RowOf(list, line);
    QVERIFY(row >= 0);
    if (byEnter)
        PressEnterOnRow(list, row);
    else
        DoubleClickRow(list, row);

    const QString dir = expected == QLatin1String("/") ? expected : path(expected);
    QCOMPARE(Str(list.Directory()), dir);
    QCOMPARE(Str(rtl::GetCurrentDir()), dir);
    QCOMPARE(Lines(list).mid(0, static_cast<int>(PathLines(dir).size())), PathLines(dir));
    QCOMPARE(list.currentIndex().row(), static_cast<int>(PathLines(dir).size()) - 1);
}

void TestFileCtrls::singleClickOnlyHighlights() {
    TDirectoryListBox list;
    list.resize(300, 400);
    list.SetDirectory(Std(path("a/b")));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QStringList before = Lines(list);

    const int row = RowOf(list, QStringLiteral("x"));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                      list.visualRect(list.model()->index(row, 0)).center());

    QCOMPARE(list.currentIndex().row(), row);
    QVERIFY(list.selectionModel()->isRowSelected(row, QModelIndex()));
    QCOMPARE(Str(list.Directory()), path("a/b"));
    QCOMPARE(Str(rtl::GetCurrentDir()), path("a/b"));
    QCOMPARE(Lines(list), before);
}

void TestFileCtrls::updateShowsNewDirectories() {
    TDirectoryListBox list;
    list.SetDirectory(Std(path("a/b")));
    list.setCurrentIndex(list.model()->index(RowOf(list, QStringLiteral("z")), 0));
    makeDirs({"a/b/new", "a/b/Mid", "a/b/.hidden"});

    list.Update();

    const QStringList pathLines = PathLines(path("a/b"));
    QCOMPARE(Lines(list), pathLines + SubLines(static_cast<int>(pathLines.size()),
                                               {"Mid", "new", "x", "Y", "z"}));
    QCOMPARE(Str(list.Directory()), path("a/b"));
    QCOMPARE(Str(rtl::GetCurrentDir()), path("a/b"));
    QCOMPARE(list.currentIndex().row(), static_cast<int>(pathLines.size()) - 1);
}

void TestFileCtrls::updateAfterOpenDirectoryVanished() {
    TDirectoryListBox list;
    list.SetDirectory(Std(path("a/b/x")));
    QVERIFY(QDir().rmdir(path("a/b/x")));

    list.Update();

    QCOMPARE(Lines(list), PathLines(path("a/b/x")));
    QCOMPARE(Str(list.Directory()), path("a/b/x"));
}

void TestFileCtrls::openFailure_data() {
    QTest::addColumn<bool>("forbid");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("message");

    QTest::newRow("removed since the list was built") << false << false << "File not found.";
    QTest::newRow("removed, by Enter") << false << true << "File not found.";
    QTest::newRow("access denied") << true << false << "File access denied.";
}

void TestFileCtrls::openFailure() {
    QFETCH(bool, forbid);
    QFETCH(bool, byEnter);
    QFETCH(QString, message);

    DenyingFileSystem denying(Std(path("a/b/x")));
    std::optional<rtl::ScopedFileSystem> scoped;
    if (forbid)
        scoped.emplace(denying);

    TDirectoryListBox list;
    list.resize(300, 400);
    list.SetDirectory(Std(path("a/b")));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QStringList before = Lines(list);
    if (!forbid)
        QVERIFY(QDir().rmdir(path("a/b/x")));

    const int row = RowOf(list, QStringLiteral("x"));
    BoxCloser closer;
    if (byEnter)
        PressEnterOnRow(list, row);
    else
        DoubleClickRow(list, row);

    QVERIFY(closer.seen());
    QCOMPARE(closer.text(), message);
    QCOMPARE(Str(list.Directory()), path("a/b"));
    QCOMPARE(Str(rtl::GetCurrentDir()), path("a/b"));
    QCOMPARE(Lines(list), before);
}

// The open directory with the parent tree: "a/b" shows with the root above
// it, a directory twelve levels deeper does not.
const QString kDeep = QStringLiteral("d/d/d/d/d/d/d/d/d/d/d/d");

void TestFileCtrls::startShowsPathLines_data() {
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("rootOnTop");

    QTest::newRow("open line fits below the root") << "a/b" << true;
    QTest::newRow("open line too deep for the root") << kDeep << false;
}

void TestFileCtrls::startShowsPathLines() {
    QFETCH(QString, open);
    QFETCH(bool, rootOnTop);

    makeNumberedDirs(open, "sub", 40);
    rtl::ChDir(Std(path(open)));
    // The list in the main window, as the program starts it.
    TForm1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TDirectoryListBox* list = window.DirectoryListBox1;
    QCOMPARE(Str(list->Directory()), path(open));

    CheckPathLinesShown(*list, rootOnTop);
}

void TestFileCtrls::rebuildShowsPathLines_data() {
    QTest::addColumn<QString>("open"); // empty: Update the first directory
    QTest::addColumn<bool>("rootOnTop");

    QTest::newRow("Update after scrolling away") << QString() << true;
    QTest::newRow("opening a deep directory") << kDeep << false;
    QTest::newRow("opening back up") << "a" << true;
}

void TestFileCtrls::rebuildShowsPathLines() {
    QFETCH(QString, open);
    QFETCH(bool, rootOnTop);

    makeNumberedDirs("a/b", "sub", 40);
    makeNumberedDirs(kDeep, "sub", 40);
    rtl::ChDir(Std(path("a/b")));
    TDirectoryListBox list;
    list.resize(145, 135);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    if (!open.isEmpty())
        list.SetDirectory(Std(path(kDeep)));
    list.scrollToBottom();

    if (open.isEmpty() || open == kDeep)
        list.Update();
    else
        list.SetDirectory(Std(path(open)));

    CheckPathLinesShown(list, rootOnTop);
}

void TestFileCtrls::linesLookAsTheStyleDrawsThem_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("current"); // the line made current, "" for the open one
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("windowsFont"); // the main window's font, or Qt's default

    const QString windows = QStringLiteral("Windows");
    QTest::newRow("open line current, list focused")
        << windows << "" << true << true << 145 << true;
    QTest::newRow("focus elsewhere") << windows << "" << false << true << 145 << true;
    QTest::newRow("a subdirectory current") << windows << "Y" << true << true << 145 << true;
    QTest::newRow("a subdirectory current, focus elsewhere")
        << windows << "Y" << false << true << 145 << true;
    QTest::newRow("list disabled") << windows << "" << false << false << 145 << true;
    QTest::newRow("narrow: names elided") << windows << "" << true << true << 90 << true;
    QTest::newRow("wide: nothing elided") << windows << "x" << true << true << 400 << true;
    QTest::newRow("Qt's default font") << windows << "Y" << true << true << 145 << false;
    QTest::newRow("Qt's default font, narrow") << windows << "" << false << true << 90 << false;
    QTest::newRow("another style") << "Fusion"
                                   << "Y" << true << true << 145 << true;
}

void TestFileCtrls::linesLookAsTheStyleDrawsThem() {
    // However the list draws its lines, they show as the style draws an
    // item: glyph, text, elision, highlight and focus frame in their places.
    QFETCH(QString, style);
    QFETCH(QString, current);
    QFETCH(bool, focused);
    QFETCH(bool, enabled);
    QFETCH(int, width);
    QFETCH(bool, windowsFont);
    const StyleInUse inUse(style);
    makeDirs({"a/b/a name long enough to be elided in a narrow list", "a/b/two\nlines",
              "a/b/\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac", "a/b/ends in a blank "});
    rtl::ChDir(Std(path("a/b")));
    ListInAWindow shown;
    if (windowsFont)
        shown.window.setFont(zarkel::layoutFont(forms::mainWindowLayout.font));
    // Texts in colours of their own, so that a line in the wrong one shows.
    QPalette palette = shown.window.palette();
    palette.setColor(QPalette::Active, QPalette::Text, QColor(0x10, 0x20, 0x90));
    palette.setColor(QPalette::Inactive, QPalette::Text, QColor(0x10, 0x70, 0x20));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x90, 0x90, 0x40));
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x10, 0x10));
    shown.window.setPalette(palette);
    shown.show(width, 300, focused, current);
    if (QTest::currentTestFailed())
        return;
    TDirectoryListBox* list = shown.list;
    list->setEnabled(enabled);
    // Every line in sight.
    list->scrollToBottom();
    QVERIFY(list->viewport()->rect().contains(
        list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0))));

    const QImage drawn = list->grab().toImage();
    list->setItemDelegate(new StyleDrawnLines(*list, list));
    const QImage byTheStyle = list->grab().toImage();
    QCOMPARE(drawn.size(), byTheStyle.size());
    QVERIFY2(drawn == byTheStyle, "the lines differ from the style's drawing");
}

void TestFileCtrls::scrollBarFollowsTheLines_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("height"); // the list's height after the second open

    // "a/b" holds 40 subdirectories, "c" none.
    QTest::newRow("the scroll bar comes") << "c"
                                          << "a/b" << 135;
    QTest::newRow("the scroll bar goes") << "a/b"
                                         << "c" << 135;
    QTest::newRow("taller with the scroll bar") << "c"
                                                << "a/b" << 300;
    QTest::newRow("shorter with the scroll bar") << "c"
                                                 << "a/b" << 80;
    QTest::newRow("so tall the scroll bar goes") << "a/b"
                                                 << "a/b" << 1000;
}

void TestFileCtrls::scrollBarFollowsTheLines() {
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(int, height);

    makeNumberedDirs("a/b", "s", 40);
    rtl::ChDir(Std(path(first)));
    TDirectoryListBox list;
    list.resize(145, 135);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.SetDirectory(Std(path(then)));
    list.resize(145, height);
    QApplication::processEvents();

    // Every line is as wide as the list shows it, the scroll bar there or not.
    const QAbstractItemModel* model = list.model();
    const int lines = model->rowCount();
    const int viewportHeight = list.viewport()->height();
    const int lineHeight = list.visualRect(model->index(0, 0)).height();
    QVERIFY(lineHeight > 0);
    for (int row = 0; row < lines; ++row)
        QCOMPARE(list.visualRect(model->index(row, 0)).width(), list.viewport()->width());
    // One step a line, a page as many whole lines as there is room for.
    QScrollBar* bar = list.verticalScrollBar();
    const bool scrolls = lines * lineHeight > viewportHeight;
    QCOMPARE(bar->isVisible(), scrolls);
    if (scrolls) {
        QCOMPARE(bar->pageStep(), viewportHeight / lineHeight);
        QCOMPARE(bar->maximum(), lines - viewportHeight / lineHeight);
        QCOMPARE(list.viewport()->width(), list.width() - 2 * list.frameWidth() - bar->width());
    } else {
        QCOMPARE(bar->maximum(), 0);
        QCOMPARE(list.viewport()->width(), list.width() - 2 * list.frameWidth());
    }
}

void TestFileCtrls::keysMoveAlongTheLines_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("from"); // a row; -1 for the last
    QTest::addColumn<int>("to");   // a row; -1 for the last
    // Pages moved beyond that: each as many lines as there are whole lines
    // in sight, less the one the page starts from.
    QTest::addColumn<int>("pages");

    QTest::newRow("down") << int(Qt::Key_Down) << 5 << 6 << 0;
    QTest::newRow("up") << int(Qt::Key_Up) << 5 << 4 << 0;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << 0 << 1;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 30 << 30 << -1;
    QTest::newRow("end") << int(Qt::Key_End) << 0 << -1 << 0;
    QTest::newRow("home") << int(Qt::Key_Home) << -1 << 0 << 0;
    QTest::newRow("down on the last line") << int(Qt::Key_Down) << -1 << -1 << 0;
}

void TestFileCtrls::keysMoveAlongTheLines() {
    QFETCH(int, key);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, pages);

    makeNumberedDirs("a/b", "s", 40);
    rtl::ChDir(Std(path("a/b")));
    TDirectoryListBox list;
    list.resize(145, 135);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setFocus();
    const QAbstractItemModel* model = list.model();
    const int last = model->rowCount() - 1;
    const int inSight = list.viewport()->height() / list.visualRect(model->index(0, 0)).height();
    QVERIFY(inSight > 1 && inSight < 30);
    list.setCurrentIndex(model->index(from < 0 ? last : from, 0));

    QTest::keyClick(&list, Qt::Key(key));
    QCOMPARE(list.currentIndex().row(), (to < 0 ? last : to) + pages * (inSight - 1));
}

// --- The drive chooser, on drives whose mount points are in the tree ---

std::vector<rtl::DriveInfo> TestFileCtrls::sampleDrives() const {
    const auto drive = [&](rtl::DriveKind kind, const char* dir, const char* label) {
        rtl::DriveInfo info;
        info.kind = kind;
        info.mountPoint = Std(path(QLatin1String(dir)));
        info.label = label;
        return info;
    };
    makeDirs({"mntA/sub", "mntB/inner", "mntDenied"});
    return {
        drive(rtl::DriveKind::Fixed, "mntA", "Data"), drive(rtl::DriveKind::Removable, "mntB", ""),
        drive(rtl::DriveKind::Ram, "mntDenied", ""), drive(rtl::DriveKind::CdRom, "mntGone", "")};
}

void TestFileCtrls::chooserStartsOnDriveOfCurrentDirectory() {
    const std::vector<rtl::DriveInfo> drives = sampleDrives();
    rtl::ChDir(Std(path("mntA/sub")));
    TDirectoryListBox list;
    TDriveComboBox chooser(drives);
    chooser.SetDirList(&list);

    QCOMPARE(chooser.count(), 4);
    QCOMPARE(chooser.itemText(0), path("mntA") + " [Data]");
    QCOMPARE(chooser.itemText(1), path("mntB"));
    QCOMPARE(chooser.currentIndex(), 0);
    QCOMPARE(Str(chooser.Drive()), path("mntA"));
    QCOMPARE(Str(list.Drive()), path("mntA"));
    QCOMPARE(chooser.accessibleName(), QStringLiteral("Drive"));
    QCOMPARE(list.accessibleName(), QStringLiteral("Directories"));

    // Outside every listed drive the chooser has no drive.
    rtl::ChDir(Std(path("c")));
    TDriveComboBox elsewhere(drives);
    QCOMPARE(elsewhere.currentIndex(), -1);
    QCOMPARE(elsewhere.Drive(), std::string());
}

void TestFileCtrls::chooserRaisesChangeOnceWhenFirstShown() {
    const std::vector<rtl::DriveInfo> drives = sampleDrives();
    rtl::ChDir(Std(path("mntA/sub")));
    QWidget window;
    auto* list = new TDirectoryListBox(&window);
    auto* chooser = new TDriveComboBox(drives, &window);
    chooser->SetDirList(list);
    QSignalSpy changes(chooser, &TDriveComboBox::Change);
    QCOMPARE(changes.count(), 0);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(changes.count(), 1);
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(Str(list->Directory()), path("mntA/sub"));
}

void TestFileCtrls::chooserFollowsListOntoAnotherDrive() {
    const std::vector<rtl::DriveInfo> drives = sampleDrives();
    rtl::ChDir(Std(path("mntA/sub")));
    TDirectoryListBox list;
    TDriveComboBox chooser(drives);
    chooser.SetDirList(&list);
    QSignalSpy changes(&chooser, &TDriveComboBox::Change);

    list.SetDirectory(Std(path("mntB/inner")));
    QCOMPARE(chooser.currentIndex(), 1);
    QCOMPARE(Str(chooser.Drive()), path("mntB"));
    list.SetDirectory(Std(path("c")));
    QCOMPARE(chooser.currentIndex(), -1);
    QCOMPARE(chooser.Drive(), std::string());
    QCOMPARE(changes.count(), 0);
}

void TestFileCtrls::pick_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<int>("changes");

    QTest::newRow("another drive") << 1 << "mntB" << 2;
    QTest::newRow("the chosen drive again") << 0 << "mntA/sub" << 1;
}

void TestFileCtrls::pick() {
    QFETCH(int, entry);
    QFETCH(QString, directory);
    QFETCH(int, changes);

    const std::vector<rtl::DriveInfo> drives = sampleDrives();
    rtl::ChDir(Std(path("mntA/sub")));
    QWidget window;
    auto* list = new TDirectoryListBox(&window);
    auto* chooser = new TDriveComboBox(drives, &window);
    chooser->SetDirList(list);
    list->move(0, 40);
    window.resize(300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // At each change event the list is already where the chooser points.
    QStringList seen;
    connect(chooser, &TDriveComboBox::Change, this, [&] {
        seen << Str(chooser->Drive()) + " " + Str(list->Drive()) + " " + Str(list->Directory()) +
                    " " + Str(rtl::GetCurrentDir());
    });
    BoxCloser closer;
    PickEntry(*chooser, entry);

    QVERIFY(!closer.anySeen());
    const QString drive = Str(drives[static_cast<std::size_t>(entry)].mountPoint);
    const QString dir = path(directory);
    QCOMPARE(seen,
             QStringList(QVector<QString>(changes, drive + " " + drive + " " + dir + " " + dir)));
    QCOMPARE(chooser->currentIndex(), entry);
    QCOMPARE(Str(list->Directory()), dir);
}

void TestFileCtrls::failedPick_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("message");

    QTest::newRow("access denied") << 2 << "File access denied.";
    QTest::newRow("mount point gone") << 3 << "File not found.";
}

void TestFileCtrls::failedPick() {
    QFETCH(int, entry);
    QFETCH(QString, message);

    const std::vector<rtl::DriveInfo> drives = sampleDrives();
    DenyingFileSystem denying(drives[2].mountPoint);
    const rtl::ScopedFileSystem scoped(denying);
    rtl::ChDir(Std(path("mntA/sub")));
    QWidget window;
    auto* list = new TDirectoryListBox(&window);
    auto* chooser = new TDriveComboBox(drives, &window);
    chooser->SetDirList(list);
    window.resize(300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList before = Lines(*list);
    QSignalSpy changes(chooser, &TDriveComboBox::Change);

    BoxCloser closer;
    PickEntry(*chooser, entry);

    QVERIFY(closer.seen());
    QCOMPARE(closer.text(), message);
    QCOMPARE(changes.count(), 0);
    // The chooser shows the new entry; the list and the current directory
    // stay.
    QCOMPARE(chooser->currentIndex(), entry);
    QCOMPARE(Str(list->Directory()), path("mntA/sub"));
    QCOMPARE(Str(rtl::GetCurrentDir()), path("mntA/sub"));
    QCOMPARE(Lines(*list), before);
}

void TestFileCtrls::dropDownShowsWholeItems() {
    std::vector<rtl::DriveInfo> drives = sampleDrives();
    drives[0].label = "a volume label far too long for the closed box";
    rtl::ChDir(Std(path("mntA/sub")));
    // The program's own style, whose drop-down list is a plain list.
    const StyleInUse classic(QStringLiteral("Windows"));
    QWidget window;
    auto* chooser = new TDriveComboBox(drives, &window);
    chooser->setGeometry(8, 8, 145, 21);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    chooser->showPopup();
    QAbstractItemView* view = chooser->view();
    QTRY_VERIFY(view->isVisible());

    QCOMPARE(chooser->width(), 145);
    const int screenWidth = chooser->screen()->availableGeometry().width();
    QVERIFY(view->window()->width() <= screenWidth);
    QCOMPARE(view->style()->name(), QStringLiteral("windows"));
    QCOMPARE(view->textElideMode(), Qt::ElideRight);
    for (int row = 0; row < chooser->count(); ++row) {
        const QModelIndex index = chooser->model()->index(row, 0);
        QVERIFY2(view->viewport()->width() >= view->sizeHintForIndex(index).width(),
                 qPrintable(chooser->itemText(row)));
    }
    chooser->hidePopup();
    QTRY_VERIFY(!view->isVisible());
}

void TestFileCtrls::noLineFocusedAfterPick() {
    // A pick in the drive chooser rebuilds the list, whose open line
    // becomes the current one; the keyboard stays on the chooser, and
    // neither an event nor a line's state may tell a screen reader that a
    // line of the list has it.
    const std::vector<rtl::DriveInfo> drives = sampleDrives();
    rtl::ChDir(Std(path("mntA/sub")));
    QWidget window;
    auto* chooser = new TDriveComboBox(drives, &window);
    auto* list = new TDirectoryListBox(&window);
    chooser->SetDirList(list);
    list->move(0, 40);
    window.resize(300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    chooser->setFocus();
    QTRY_VERIFY(chooser->hasFocus());
    FocusEvents events(list);

    BoxCloser closer;
    QTest::keyClick(chooser, Qt::Key_Down);
    QTRY_COMPARE(Str(list->Directory()), path("mntB"));
    QTest::keyClick(chooser, Qt::Key_Up);
    QTRY_COMPARE(Str(list->Directory()), path("mntA"));

    QVERIFY(!closer.anySeen());
    QVERIFY(chooser->hasFocus());
    QCOMPARE(events.seen(), QStringList());
    const QStringList states = LineStates(*list);
    for (const QString& line : states)
        QVERIFY2(!line.contains(QLatin1String(" focused")), qPrintable(line));
    // The open line is still the selected one.
    QVERIFY2(states.filter(QLatin1String("open directory"))
                 .value(0)
                 .contains(QLatin1String(" selected")),
             qPrintable(states.join(QLatin1Char('|'))));

    // Once the list has the keyboard, its current line has it too.
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    QVERIFY(LineStates(*list).filter(QLatin1String(" focused")).size() == 1);
}

QTEST_MAIN(TestFileCtrls)
#include "tst_FileCtrls.moc"
