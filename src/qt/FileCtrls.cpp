#include "qt/FileCtrls.h"

#include "chooser/DirectoryLines.h"
#include "chooser/DriveItems.h"
#include "chooser/NameOrder.h"
#include "forms/DrawnShapes.h"
#include "forms/FormLayout.h"
#include "qt/Dialogs.h"
#include "qt/LocalText.h"
#include "rtl/CurrentDir.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QCollator>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// How much further each level of the directory list is indented.
constexpr int kIndentPerLevel = 8;

// Sizes given in design pixels grow with the font actually in use.
int scaled(int designPixels, const QWidget& widget) {
    return std::max(1, forms::scaleLength(designPixels, widget.fontMetrics().height()));
}

const std::vector<rtl::DriveInfo>& startupDrives() {
    static const std::vector<rtl::DriveInfo> drives = rtl::readDrives();
    return drives;
}

// --- Glyphs, drawn at 16 x 16 design pixels. ---

using LineKind = TDirectoryListBox::LineKind;

QPixmap glyphCanvas(int size, qreal dpr) {
    QPixmap pixmap(QSize(size, size) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QColor glyphColour(forms::GlyphColour colour) {
    const forms::Rgb rgb = forms::glyphRgb(colour);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Paints the shapes on the design grid scaled to the painter's square of
// side size. Outlines run along the pixels inside their corners (half a grid
// pixel in from them), so that they stay sharp at any whole scale.
void paintGlyph(QPainter& painter, const std::vector<forms::GlyphShape>& shapes, int size) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(qreal(size) / forms::kGlyphGrid, qreal(size) / forms::kGlyphGrid);
    for (const forms::GlyphShape& shape : shapes) {
        const QPointF first(shape.points[0].x, shape.points[0].y);
        const QPointF last(shape.points.back().x, shape.points.back().y);
        if (shape.kind == forms::ShapeKind::Bar) {
            painter.fillRect(QRectF(first, last), glyphColour(shape.fill));
            continue;
        }
        painter.setPen(QPen(glyphColour(shape.outline), 1.0));
        painter.setBrush(glyphColour(shape.fill));
        const QRectF inside(first + QPointF(0.5, 0.5), last - QPointF(0.5, 0.5));
        switch (shape.kind) {
        case forms::ShapeKind::Box:
            painter.drawRect(inside);
            break;
        case forms::ShapeKind::Ellipse:
            painter.drawEllipse(inside);
            break;
        case forms::ShapeKind::Polygon: {
            QPolygonF polygon;
            for (const forms::GridPoint& point : shape.points)
                polygon << QPointF(point.x + 0.5, point.y + 0.5);
            painter.drawPolygon(polygon);
            break;
        }
        case forms::ShapeKind::Bar:
            break;
        }
    }
}

QIcon folderGlyph(LineKind kind, int size, qreal dpr) {
    QPixmap pixmap = glyphCanvas(size, dpr);
    QPainter painter(&pixmap);
    paintGlyph(painter, forms::folderGlyph(kind), size);
    return QIcon(pixmap);
}

// The drive glyphs, drawn in code: the style's own would search the icon
// theme and load image plugins at start-up for four small pictures. Drawn
// at the design size, so that boxes and bars fill whole pixels and stay
// sharp at any whole device pixel ratio.
QIcon driveGlyph(chooser::DriveGlyph glyph, const QWidget& widget) {
    QPixmap pixmap = glyphCanvas(forms::kGlyphGrid, widget.devicePixelRatioF());
    QPainter painter(&pixmap);
    paintGlyph(painter, forms::driveGlyph(glyph), forms::kGlyphGrid);
    return QIcon(pixmap);
}

// The key a name sorts by where the collator's own keys cannot serve: the
// name case-folded, as UTF-8, so that plain byte order is code point order.
// Names of ASCII letters only, by far the most common, fold without a
// detour through QString.
bool isAscii(std::string_view name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string foldedKey(std::string_view name) {
    if (!isAscii(name))
        return zarkel::fromLocal8Bit(name).toCaseFolded().toStdString();
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// The order of the subdirectory lines: without regard to case, in the
// user's locale order, by QCollator. The collator's keys for the C locale
// keep case apart, though; that locale sorts by case-folded names instead.
class CollatorOrder final : public chooser::NameOrder {
public:
    CollatorOrder() {
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        m_keysIgnoreCase = m_collator.sortKey(QStringLiteral("a"))
                               .compare(m_collator.sortKey(QStringLiteral("A"))) == 0;
    }

    int compare(std::string_view a, std::string_view b) const override {
        if (!m_keysIgnoreCase) {
            if (isAscii(a) && isAscii(b))
                return m_folded.compare(a, b);
            return foldedKey(a).compare(foldedKey(b));
        }
        // ASCII names, nearly all of them, reach the collator without a
        // QString of their own.
        std::array<char16_t, 128> wideA, wideB;
        if (a.size() <= wideA.size() && b.size() <= wideB.size() && isAscii(a) && isAscii(b)) {
            std::copy(a.begin(), a.end(), wideA.begin());
            std::copy(b.begin(), b.end(), wideB.begin());
            return m_collator.compare(QStringView(wideA.data(), static_cast<qsizetype>(a.size())),
                                      QStringView(wideB.data(), static_cast<qsizetype>(b.size())));
        }
        return m_collator.compare(zarkel::fromLocal8Bit(a), zarkel::fromLocal8Bit(b));
    }

    // One sort key per name, compared many times over, is far quicker than
    // collating pairs.
    void sortIndices(const std::vector<std::string>& names,
                     std::vector<std::uint32_t>& indices) const override {
        if (m_keysIgnoreCase) {
            struct Keyed {
                QCollatorSortKey key;
                std::uint32_t index;
            };
            std::vector<Keyed> keyed;
            keyed.reserve(indices.size());
            for (const std::uint32_t i : indices)
                keyed.push_back({m_collator.sortKey(zarkel::fromLocal8Bit(names[i])), i});
            orderByKey(
                keyed, names, indices,
                [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b); });
            return;
        }
        struct Folded {
            std::string key;
            std::uint32_t index;
        };
        std::vector<Folded> folded;
        folded.reserve(indices.size());
        for (const std::uint32_t i : indices)
            folded.push_back({foldedKey(names[i]), i});
        orderByKey(folded, names, indices,
                   [](const std::string& a, const std::string& b) { return a.compare(b); });
    }

private:
    // Sorts entries of a key and an index by key, then by the name's bytes,
    // so that names that collate equal still come in a fixed order.
    template <typename Entry, typename Compare>
    static void orderByKey(std::vector<Entry>& entries, const std::vector<std::string>& names,
                           std::vector<std::uint32_t>& indices, Compare compareKeys) {
        std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            const int byKey = compareKeys(a.key, b.key);
            return byKey != 0 ? byKey < 0 : names[a.index] < names[b.index];
        });
        for (std::size_t i = 0; i < entries.size(); ++i)
            indices[i] = entries[i].index;
    }

    QCollator m_collator;
    bool m_keysIgnoreCase = true;
    chooser::FoldedOrder m_folded;
};

} // namespace

// The lines of the directory list, as the chooser layer makes them. The text
// shown is made from the bytes when the view asks for it, which it does for
// the lines on screen only.
class DirectoryLinesModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Rebuilds the lines for directory. The old lines go before the new
    // ones are read, so a large directory is never held twice.
    void rebuild(const std::string& directory) {
        beginResetModel();
        const CollatorOrder order;
        m_lines.build(directory, order);
        endResetModel();
    }

    void setGlyphs(QIcon path, QIcon open, QIcon subdirectory) {
        m_pathGlyph = std::move(path);
        m_openGlyph = std::move(open);
        m_subdirectoryGlyph = std::move(subdirectory);
        if (rowCount() > 0)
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
        const auto row = static_cast<std::size_t>(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return zarkel::fromLocal8Bit(m_lines.text(row));
        case Qt::DecorationRole: {
            const LineKind kind = m_lines.kind(row);
            return kind == LineKind::Path   ? m_pathGlyph
                   : kind == LineKind::Open ? m_openGlyph
                                            : m_subdirectoryGlyph;
        }
        case TDirectoryListBox::LineKindRole:
            return static_cast<int>(m_lines.kind(row));
        case TDirectoryListBox::LineLevelRole:
            return m_lines.level(row);
        case TDirectoryListBox::LinePathRole: {
            const std::string path = m_lines.path(row);
            return QByteArray(path.data(), static_cast<int>(path.size()));
        }
        default:
            return {};
        }
    }

    LineKind kindOf(int row) const { return m_lines.kind(static_cast<std::size_t>(row)); }
    std::string pathOf(int row) const { return m_lines.path(static_cast<std::size_t>(row)); }
    int openRow() const { return m_lines.openRow(); }

private:
    chooser::DirectoryLines m_lines;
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
      m_mountPoints(chooser::driveRoots(chooser::driveItems(startupDrives()))) {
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
    return chooser::holdingMountPoint(m_directory, m_mountPoints);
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
    // The windows set the height the list starts with; measuring the lines
    // and drawing the glyphs again would give the same.
    if (height == m_itemHeight)
        return;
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
    const int height = scaled(m_itemHeight, *this);
    const int glyph = std::max(1, height - 2);
    const qreal dpr = devicePixelRatioF();
    m_delegate->setMetrics(height, scaled(kIndentPerLevel, *this));
    setIconSize(QSize(glyph, glyph));
    m_lines->setGlyphs(folderGlyph(LineKind::Path, glyph, dpr),
                       folderGlyph(LineKind::Open, glyph, dpr),
                       folderGlyph(LineKind::Subdirectory, glyph, dpr));
    // The uniform line size is measured once; have the view measure again.
    doItemsLayout();
}

void TDirectoryListBox::rebuild() {
    m_lines->rebuild(m_directory);
    const QModelIndex open = m_lines->index(m_lines->openRow());
    selectionModel()->setCurrentIndex(open, QItemSelectionModel::ClearAndSelect);
    m_scrollPending = true;
    showPathAndOpenLine();
}

void TDirectoryListBox::showPathAndOpenLine() {
    // Until the list has its size on screen there is nothing to measure
    // against; showing and resizing come back here.
    if (!isVisible() || viewport()->height() <= 0)
        return;
    m_scrollPending = false;
    scrollToTop();
    const QModelIndex open = m_lines->index(m_lines->openRow());
    // Only the height counts: a deep line may well be wider than the list.
    if (open.isValid() && visualRect(open).bottom() > viewport()->rect().bottom())
        scrollTo(open, QAbstractItemView::PositionAtBottom);
}

void TDirectoryListBox::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    if (m_scrollPending)
        showPathAndOpenLine();
}

void TDirectoryListBox::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    if (m_scrollPending)
        showPathAndOpenLine();
}

void TDirectoryListBox::openRow(int row) {
    if (row < 0 || row >= m_lines->rowCount() || m_lines->kindOf(row) == LineKind::Open)
        return;
    const std::string path = m_lines->pathOf(row);
    zarkel::runHandler([&] { SetDirectory(path); });
}

// --- TDriveComboBox ---

TDriveComboBox::TDriveComboBox(QWidget* parent) : TDriveComboBox(startupDrives(), parent) {}

TDriveComboBox::TDriveComboBox(std::vector<rtl::DriveInfo> drives, QWidget* parent)
    : QComboBox(parent), m_items(chooser::driveItems(drives)) {
    setAccessibleName(QStringLiteral("Drive"));
    for (const chooser::DriveItem& item : m_items)
        addItem(driveGlyph(item.glyph, *this), zarkel::fromLocal8Bit(item.text));
    selectDrive(chooser::holdingMountPoint(rtl::GetCurrentDir(), chooser::driveRoots(m_items)));
    connect(this, &QComboBox::activated, this, &TDriveComboBox::pick);
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list) {
    if (m_dirList != nullptr)
        disconnect(m_dirList, nullptr, this, nullptr);
    m_dirList = list;
    if (m_dirList == nullptr)
        return;
    m_dirList->SetMountPoints(chooser::driveRoots(m_items));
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

void TDriveComboBox::showPopup() {
    // The closed box keeps the size the layout gives it; the list that drops
    // down is as wide as its widest item, within the screen, so that long
    // mount points show whole.
    QAbstractItemView* list = view();
    list->setTextElideMode(Qt::ElideRight);
    int width = list->sizeHintForColumn(0) + 2 * list->frameWidth();
    if (count() > maxVisibleItems())
        width += list->verticalScrollBar()->sizeHint().width();
    if (const QScreen* shown = screen())
        width = std::min(width, shown->availableGeometry().width());
    list->setMinimumWidth(width);
    QComboBox::showPopup();
}

void TDriveComboBox::pick(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    const std::string drive = m_items[static_cast<std::size_t>(index)].root;
    zarkel::runHandler([&] {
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
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].root == drive)
            index = static_cast<int>(i);
    }
    setCurrentIndex(index);
}
