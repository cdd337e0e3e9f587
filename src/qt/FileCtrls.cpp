#include "FileCtrls.h"

#include "CurrentDir.h"
#include "Dialogs.h"
#include "FileSystem.h"

#include <QAbstractListModel>
#include <QCollator>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace {

// The layouts are designed for a font whose text is 13 pixels high; sizes
// given in design pixels grow with the font actually in use.
constexpr double kDesignTextHeight = 13.0;
// How much further each level of the directory list is indented.
constexpr int kIndentPerLevel = 8;

int Scaled(int designPixels, const QWidget& widget) {
    const double ratio = widget.fontMetrics().height() / kDesignTextHeight;
    return std::max(1, static_cast<int>(std::lround(designPixels * ratio)));
}

const std::vector<rtl::DriveInfo>& StartupDrives() {
    static const std::vector<rtl::DriveInfo> drives = rtl::ReadDrives();
    return drives;
}

std::vector<std::string> MountPoints(const std::vector<rtl::DriveInfo>& drives) {
    std::vector<std::string> mountPoints;
    mountPoints.reserve(drives.size());
    for (const rtl::DriveInfo& drive : drives)
        mountPoints.push_back(drive.mountPoint);
    return mountPoints;
}

QString FromNative(const std::string& name) {
    return QFile::decodeName(QByteArray::fromRawData(name.data(), static_cast<int>(name.size())));
}

std::string ChildPath(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + '/' + name;
}

// --- Glyphs, drawn at 16 x 16 design pixels. ---

using LineKind = TDirectoryListBox::LineKind;

QPixmap GlyphCanvas(int size, qreal dpr) {
    QPixmap pixmap(QSize(size, size) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon FolderGlyph(LineKind kind, int size, qreal dpr) {
    QPixmap pixmap = GlyphCanvas(size, dpr);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    const QColor outline(0x80, 0x60, 0x00);
    const QColor body(0xf0, 0xc8, 0x40);
    const QColor front(0xff, 0xe8, 0x90);
    painter.setPen(QPen(outline, 1.0));

    // Back of the folder with its tab.
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.0, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(14.5, 5.0);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    painter.setBrush(body);
    painter.drawPath(back);

    if (kind == LineKind::Subdirectory) {
        // Closed: a flat front over the whole back.
        painter.setBrush(front);
        painter.drawRect(QRectF(1.5, 6.5, 13.0, 7.0));
        return QIcon(pixmap);
    }

    // Open: the front tilts forward, away from the back.
    QPolygonF flap;
    flap << QPointF(3.5, 7.5) << QPointF(15.5, 7.5) << QPointF(13.0, 13.5) << QPointF(1.5, 13.5);
    painter.setBrush(kind == LineKind::Open ? QColor(0x40, 0x80, 0xe0) : front);
    painter.drawPolygon(flap);
    if (kind == LineKind::Open) {
        // The open directory also shows a sheet inside the folder.
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(4.5, 1.5, 7.0, 5.5));
    }
    return QIcon(pixmap);
}

QIcon RamGlyph(int size, qreal dpr) {
    QPixmap pixmap = GlyphCanvas(size, dpr);
    QPainter painter(&pixmap);
    painter.scale(size / 16.0, size / 16.0);
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.0));
    painter.setBrush(QColor(0x30, 0x90, 0x40));
    painter.drawRect(QRectF(1.5, 4.5, 13.0, 6.0));
    painter.setBrush(QColor(0x20, 0x20, 0x20));
    for (int chip = 0; chip < 3; ++chip)
        painter.drawRect(QRectF(3.0 + chip * 4.0, 6.0, 2.0, 3.0));
    painter.setPen(QPen(QColor(0xc0, 0xa0, 0x20), 1.0));
    for (double x = 2.5; x < 14.5; x += 2.0)
        painter.drawLine(QPointF(x, 11.0), QPointF(x, 13.0));
    return QIcon(pixmap);
}

QIcon DriveGlyph(rtl::DriveKind kind, const QWidget& widget) {
    QStyle* style = widget.style();
    switch (kind) {
    case rtl::DriveKind::Removable:
        return style->standardIcon(QStyle::SP_DriveFDIcon, nullptr, &widget);
    case rtl::DriveKind::Fixed:
        return style->standardIcon(QStyle::SP_DriveHDIcon, nullptr, &widget);
    case rtl::DriveKind::Network:
        return style->standardIcon(QStyle::SP_DriveNetIcon, nullptr, &widget);
    case rtl::DriveKind::CdRom:
        return style->standardIcon(QStyle::SP_DriveCDIcon, nullptr, &widget);
    case rtl::DriveKind::Ram:
        break;
    }
    return RamGlyph(16, widget.devicePixelRatioF());
}

// The key a name sorts by where the collator's own keys cannot serve: the
// name case-folded, as UTF-8, so that plain byte order is code point order.
// Names of ASCII letters only, by far the most common, fold without a
// detour through QString.
std::string FoldedKey(const std::string& name) {
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii)
        return FromNative(name).toCaseFolded().toStdString();
    std::string key = name;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// Sorts entries of a key and an index by key, then by the name's bytes, so
// that names that collate equal still come in a fixed order.
template <typename Entry, typename Compare>
std::vector<int> OrderByKey(std::vector<Entry>& entries, const std::vector<std::string>& names,
                            Compare compareKeys) {
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const int byKey = compareKeys(a.key, b.key);
        return byKey != 0 ? byKey < 0 : names[a.index] < names[b.index];
    });
    std::vector<int> order;
    order.reserve(entries.size());
    for (const Entry& entry : entries)
        order.push_back(entry.index);
    return order;
}

// The order of the subdirectory lines: without regard to case, in the
// user's locale order.
std::vector<int> SortedOrder(const std::vector<std::string>& names) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const int count = static_cast<int>(names.size());

    // One sort key per name, compared many times over, is far quicker than
    // collating pairs. The collator's keys for the C locale keep case apart,
    // though; that locale sorts by case-folded names instead.
    const bool keysIgnoreCase =
        collator.sortKey(QStringLiteral("a")).compare(collator.sortKey(QStringLiteral("A"))) == 0;
    if (keysIgnoreCase) {
        struct Keyed {
            QCollatorSortKey key;
            int index;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(names.size());
        for (int i = 0; i < count; ++i)
            keyed.push_back({collator.sortKey(FromNative(names[static_cast<std::size_t>(i)])), i});
        return OrderByKey(keyed, names, [](const QCollatorSortKey& a, const QCollatorSortKey& b) {
            return a.compare(b);
        });
    }
    struct Folded {
        std::string key;
        int index;
    };
    std::vector<Folded> folded;
    folded.reserve(names.size());
    for (int i = 0; i < count; ++i)
        folded.push_back({FoldedKey(names[static_cast<std::size_t>(i)]), i});
    return OrderByKey(folded, names,
                      [](const std::string& a, const std::string& b) { return a.compare(b); });
}

} // namespace

// The lines of the directory list. A path line keeps its full path; a
// subdirectory line only its name, joined to the open directory on demand.
// The text shown is made from the bytes when the view asks for it, which it
// does for the lines on screen only.
class DirectoryLinesModel final : public QAbstractListModel {
public:
    struct Line {
        std::string bytes;
        int level;
        LineKind kind;
    };

    using QAbstractListModel::QAbstractListModel;

    void setLines(std::string directory, std::vector<Line> lines) {
        beginResetModel();
        m_directory = std::move(directory);
        m_lines = std::move(lines);
        endResetModel();
    }

    void setGlyphs(QIcon path, QIcon open, QIcon subdirectory) {
        m_pathGlyph = std::move(path);
        m_openGlyph = std::move(open);
        m_subdirectoryGlyph = std::move(subdirectory);
        if (!m_lines.empty())
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return QAbstractListModel::flags(index) | Qt::ItemNeverHasChildren;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const Line& line = m_lines[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return textOf(index.row());
        case Qt::DecorationRole:
            return line.kind == LineKind::Path   ? m_pathGlyph
                   : line.kind == LineKind::Open ? m_openGlyph
                                                 : m_subdirectoryGlyph;
        case TDirectoryListBox::LineKindRole:
            return static_cast<int>(line.kind);
        case TDirectoryListBox::LineLevelRole:
            return line.level;
        case TDirectoryListBox::LinePathRole: {
            const std::string path = pathOf(index.row());
            return QByteArray(path.data(), static_cast<int>(path.size()));
        }
        default:
            return {};
        }
    }

    const Line& line(int row) const { return m_lines[static_cast<std::size_t>(row)]; }

    QString textOf(int row) const {
        const Line& entry = line(row);
        if (entry.kind == LineKind::Subdirectory)
            return FromNative(entry.bytes);
        if (entry.level == 0)
            return QStringLiteral("/");
        return FromNative(entry.bytes.substr(entry.bytes.rfind('/') + 1));
    }

    std::string pathOf(int row) const {
        const Line& entry = line(row);
        return entry.kind == LineKind::Subdirectory ? ChildPath(m_directory, entry.bytes)
                                                    : entry.bytes;
    }

    int openRow() const {
        for (int row = 0; row < rowCount(); ++row) {
            if (m_lines[static_cast<std::size_t>(row)].kind == LineKind::Open)
                return row;
        }
        return -1;
    }

private:
    std::string m_directory;
    std::vector<Line> m_lines;
    QIcon m_pathGlyph;
    QIcon m_openGlyph;
    QIcon m_subdirectoryGlyph;
};

// Draws each line indented by its level, at the list's line height.
class DirectoryLineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setMetrics(int height, int indent) {
        m_height = height;
        m_indent = indent;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + indentOf(index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        return {size.width() + indentOf(index), m_height};
    }

private:
    int indentOf(const QModelIndex& index) const {
        return index.data(TDirectoryListBox::LineLevelRole).toInt() * m_indent;
    }

    int m_height = 16;
    int m_indent = kIndentPerLevel;
};

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : QListView(parent), m_lines(new DirectoryLinesModel(this)),
      m_delegate(new DirectoryLineDelegate(this)), m_directory(rtl::GetCurrentDir()),
      m_mountPoints(MountPoints(StartupDrives())) {
    setAccessibleName(QStringLiteral("Directories"));
    setModel(m_lines);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    // Every line has the same height: the view then lays out a hundred
    // thousand lines without measuring each.
    setUniformItemSizes(true);
    applyMetrics();
    rebuild();
}

TDirectoryListBox::~TDirectoryListBox() = default;

std::string TDirectoryListBox::Directory() const {
    return m_directory;
}

void TDirectoryListBox::SetDirectory(const std::string& dir) {
    if (dir == m_directory)
        return;
    rtl::ChDir(dir);
    m_directory = rtl::GetCurrentDir();
    rebuild();
    emit DirectoryChanged();
}

std::string TDirectoryListBox::Drive() const {
    return rtl::HoldingMountPoint(m_directory, m_mountPoints);
}

void TDirectoryListBox::SetDrive(const std::string& drive) {
    if (drive.empty() || drive == Drive())
        return;
    SetDirectory(drive);
}

void TDirectoryListBox::SetMountPoints(std::vector<std::string> mountPoints) {
    m_mountPoints = std::move(mountPoints);
}

void TDirectoryListBox::Update() {
    rebuild();
}

void TDirectoryListBox::SetItemHeight(int height) {
    m_itemHeight = height;
    applyMetrics();
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (currentIndex().isValid())
            openRow(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && index.isValid())
        openRow(index.row());
}

void TDirectoryListBox::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        applyMetrics();
}

void TDirectoryListBox::applyMetrics() {
    const int height = Scaled(m_itemHeight, *this);
    const int glyph = std::max(1, height - 2);
    const qreal dpr = devicePixelRatioF();
    m_delegate->setMetrics(height, Scaled(kIndentPerLevel, *this));
    setIconSize(QSize(glyph, glyph));
    m_lines->setGlyphs(FolderGlyph(LineKind::Path, glyph, dpr),
                       FolderGlyph(LineKind::Open, glyph, dpr),
                       FolderGlyph(LineKind::Subdirectory, glyph, dpr));
    // The uniform line size is measured once; have the view measure again.
    doItemsLayout();
}

void TDirectoryListBox::rebuild() {
    using Line = DirectoryLinesModel::Line;
    std::vector<Line> lines;

    // The root, each directory on the path, and the open directory last.
    lines.push_back({"/", 0, LineKind::Path});
    std::size_t start = 1;
    while (start < m_directory.size()) {
        std::size_t end = m_directory.find('/', start);
        if (end == std::string::npos)
            end = m_directory.size();
        if (end > start)
            lines.push_back(
                {m_directory.substr(0, end), static_cast<int>(lines.size()), LineKind::Path});
        start = end + 1;
    }
    // A current directory that could not be named (it was removed before
    // the program started) leaves the root a line that can be opened.
    if (!m_directory.empty())
        lines.back().kind = LineKind::Open;
    const int subLevel = lines.back().level + 1;

    // Its subdirectories; none when it cannot be read (it may have gone).
    std::vector<std::string> names;
    if (rtl::CurrentFileSystem().listSubdirectories(m_directory, names) != 0)
        names.clear();
    lines.reserve(lines.size() + names.size());
    for (const int i : SortedOrder(names))
        lines.push_back(
            {std::move(names[static_cast<std::size_t>(i)]), subLevel, LineKind::Subdirectory});

    m_lines->setLines(m_directory, std::move(lines));
    const QModelIndex open = m_lines->index(m_lines->openRow());
    selectionModel()->setCurrentIndex(open, QItemSelectionModel::ClearAndSelect);
    scrollTo(open);
}

void TDirectoryListBox::openRow(int row) {
    if (row < 0 || row >= m_lines->rowCount() || m_lines->line(row).kind == LineKind::Open)
        return;
    const std::string path = m_lines->pathOf(row);
    zarkel::RunHandler([&] { SetDirectory(path); });
}

// --- TDriveComboBox ---

TDriveComboBox::TDriveComboBox(QWidget* parent) : TDriveComboBox(StartupDrives(), parent) {}

TDriveComboBox::TDriveComboBox(std::vector<rtl::DriveInfo> drives, QWidget* parent)
    : QComboBox(parent), m_drives(std::move(drives)) {
    setAccessibleName(QStringLiteral("Drive"));
    for (const rtl::DriveInfo& drive : m_drives)
        addItem(DriveGlyph(drive.kind, *this), FromNative(rtl::DriveText(drive)));
    selectDrive(rtl::HoldingMountPoint(rtl::GetCurrentDir(), MountPoints(m_drives)));
    connect(this, &QComboBox::activated, this, &TDriveComboBox::pick);
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list) {
    if (m_dirList != nullptr)
        disconnect(m_dirList, nullptr, this, nullptr);
    m_dirList = list;
    if (m_dirList == nullptr)
        return;
    m_dirList->SetMountPoints(MountPoints(m_drives));
    selectDrive(m_dirList->Drive());
    // Follows the list onto another drive without a change event: the list
    // is where the chooser points, so there is nothing to tell.
    connect(m_dirList, &TDirectoryListBox::DirectoryChanged, this,
            [this] { selectDrive(m_dirList->Drive()); });
    connect(m_dirList, &QObject::destroyed, this, [this] { m_dirList = nullptr; });
}

std::string TDriveComboBox::Drive() const {
    return m_drive;
}

void TDriveComboBox::showEvent(QShowEvent* event) {
    QComboBox::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // The one change event of start-up; the list is on this drive
        // already, so a handler that follows it finds nothing to do.
        emit Change();
    }
}

void TDriveComboBox::pick(int index) {
    if (index < 0 || index >= static_cast<int>(m_drives.size()))
        return;
    const std::string drive = m_drives[static_cast<std::size_t>(index)].mountPoint;
    zarkel::RunHandler([&] {
        setDrive(drive);
        // The selection itself.
        emit Change();
    });
}

void TDriveComboBox::setDrive(const std::string& drive) {
    if (drive == m_drive)
        return;
    // The chooser takes the new drive before the list follows, so a list
    // that cannot enter it leaves the chooser showing it.
    selectDrive(drive);
    if (m_dirList != nullptr)
        m_dirList->SetDrive(drive);
    emit Change();
}

void TDriveComboBox::selectDrive(const std::string& drive) {
    m_drive = drive;
    int index = -1;
    for (std::size_t i = 0; i < m_drives.size(); ++i) {
        if (m_drives[i].mountPoint == drive)
            index = static_cast<int>(i);
    }
    setCurrentIndex(index);
}
