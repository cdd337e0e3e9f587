#include "qt/FileCtrls.h"

#include "chooser/DirectoryLines.h"
#include "chooser/DriveItems.h"
#include "forms/WindowLayout.h"
#include "qt/Accessibility.h"
#include "qt/CollatorOrder.h"
#include "qt/Dialogs.h"
#include "qt/Glyphs.h"
#include "qt/LocalText.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// How much further each level of the directory list is indented.
constexpr int kIndentPerLevel = 8;

// Sizes given in design pixels grow with the font actually in use.
int scaled(int designPixels, const QWidget& widget) {
    return std::max(1, forms::scaleLength(designPixels, widget.fontMetrics().height()));
}

using LineKind = TDirectoryListBox::LineKind;

} // namespace

// The lines of the directory list, as the chooser layer makes them. The text
// shown is made from the bytes when the view asks for it, which it does for
// the lines on screen only.
class DirectoryLinesModel final : public QAbstractListModel {
public:
    DirectoryLinesModel(const chooser::DirectoryLines& lines, QObject* parent)
        : QAbstractListModel(parent), m_lines(lines) {}

    // The lines are rebuilt between these two. The old lines go before the
    // new ones are read, so a large directory is never held twice.
    void linesChanging() { beginResetModel(); }
    void linesChanged() { endResetModel(); }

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

    // The view asks for the index of every line each time it lays them out;
    // this answers as the base class does without its calls back for the
    // row and column counts.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override {
        return row >= 0 && column == 0 && !parent.isValid() &&
                       static_cast<std::size_t>(row) < m_lines.size()
                   ? createIndex(row, 0)
                   : QModelIndex();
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
            return zarkel::fromLocal8Bit(m_lines.text(row));
        case Qt::AccessibleTextRole:
            return accessibleText(row);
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

    int openRow() const { return m_lines.openRow(); }

private:
    // What a screen reader reads of a line: what it shows, then what the
    // glyph and the indentation show, as a tree's line is read: the drive,
    // the open directory, and each line's level, the drive's being 1. That
    // a directory on the path down to the open one is expanded is its
    // line's state (ListAccessible.h), which screen readers say after the
    // name.
    QString accessibleText(std::size_t row) const {
        QString text = zarkel::fromLocal8Bit(m_lines.text(row));
        const int level = m_lines.level(row);
        const LineKind kind = m_lines.kind(row);
        if (level == 0)
            text += QStringLiteral(", drive");
        if (kind == LineKind::Open)
            text += QStringLiteral(", open directory");
        return text + QStringLiteral(", level %1").arg(level + 1);
    }

    const chooser::DirectoryLines& m_lines;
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
        QStyleOptionViewItem line = option;
        line.rect.setLeft(option.rect.left() + indentOf(index));
        initStyleOption(&line, index);
        const QStyle* style = line.widget != nullptr ? line.widget->style() : QApplication::style();
        if (!drawPlainLine(painter, line, *style))
            style->drawControl(QStyle::CE_ItemViewItem, &line, painter, line.widget);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        return {size.width() + indentOf(index), m_height};
    }

private:
    // Draws a line that is neither highlighted nor the current one in the
    // keyboard's focus, and whose text fits, as the classic style draws an
    // item (its glyph, then its text in the text colour), with its text laid
    // out once: the style lays the same text out three times, to measure it,
    // to see whether it must be elided and to draw it, which was most of the
    // cost of painting the lines in sight. The places are the style's own,
    // worked out as it works them out. Every other line, and every line in
    // another style, the style draws itself; false when this drew nothing.
    static bool drawPlainLine(QPainter* painter, const QStyleOptionViewItem& line,
                              const QStyle& style) {
        constexpr QStyleOptionViewItem::ViewItemFeatures plain =
            QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
        constexpr QStyle::State drawnByTheStyle =
            QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
        if (std::strcmp(style.metaObject()->className(), "QWindowsStyle") != 0 ||
            line.features != plain || (line.state & drawnByTheStyle) != QStyle::State_None ||
            line.backgroundBrush.style() != Qt::NoBrush ||
            line.decorationPosition != QStyleOptionViewItem::Left ||
            line.direction != Qt::LeftToRight ||
            line.displayAlignment != (Qt::AlignLeft | Qt::AlignVCenter) || line.text.isEmpty() ||
            line.decorationSize.isEmpty())
            return false;
        // The margin around the glyph and the text, and the one the text is
        // drawn within.
        const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, &line, line.widget) + 1;
        const int drawnMargin =
            style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, line.widget) + 1;
        if (drawnMargin != margin)
            return false;
        const QRect& rect = line.rect;
        const QRect glyphCell(rect.x(), rect.y(), line.decorationSize.width() + 2 * margin,
                              rect.height());
        const QRect textCell(glyphCell.right() + 1, rect.y(), rect.width() - glyphCell.width(),
                             rect.height());

        QTextOption textOption;
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(line.direction);
        textOption.setAlignment(QStyle::visualAlignment(line.direction, line.displayAlignment));
        QTextLayout layout(line.text, line.font);
        layout.setTextOption(textOption);
        layout.beginLayout();
        QTextLine textLine = layout.createLine();
        if (!textLine.isValid()) {
            layout.endLayout();
            return false;
        }
        textLine.setLineWidth(textCell.width() - 2 * margin);
        textLine.setPosition(QPointF(0, 0));
        const bool oneLine = !layout.createLine().isValid();
        layout.endLayout();
        // A name that holds a line break, or one the style would elide.
        const qreal width = textLine.naturalTextWidth();
        if (!oneLine || width > textCell.width() - 2 * margin)
            return false;

        // The text's place: its measured size within the cell, less the
        // margins, and the line centred in that by its rounded height.
        const QSize measured(qCeil(width) + 2 * margin, qCeil(textLine.height()));
        const QRect textPlace = QStyle::alignedRect(line.direction, line.displayAlignment,
                                                    measured.boundedTo(textCell.size()), textCell)
                                    .adjusted(margin, 0, -margin, 0);
        const QSize bounds = layout.boundingRect().size().toSize();
        const int top =
            QStyle::alignedRect(Qt::LayoutDirectionAuto, line.displayAlignment, bounds, textPlace)
                .top();

        QPalette::ColorGroup group =
            line.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(line.state & QStyle::State_Active))
            group = QPalette::Inactive;

        painter->save();
        painter->setClipRegion(painter->hasClipping() ? painter->clipRegion() & rect
                                                      : QRegion(rect));
        line.icon.paint(painter,
                        QStyle::alignedRect(line.direction, line.decorationAlignment,
                                            line.decorationSize, glyphCell),
                        line.decorationAlignment,
                        line.state & QStyle::State_Enabled ? QIcon::Normal : QIcon::Disabled,
                        line.state & QStyle::State_Open ? QIcon::On : QIcon::Off);
        painter->setPen(line.palette.color(group, QPalette::Text));
        layout.draw(painter, QPointF(textPlace.x(), top));
        painter->restore();
        return true;
    }

    int indentOf(const QModelIndex& index) const {
        return index.data(TDirectoryListBox::LineLevelRole).toInt() * m_indent;
    }

    int m_height = 16;
    int m_indent = kIndentPerLevel;
};

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : QListView(parent), DirectoryListCalls(static_cast<Display&>(*this)),
      m_lines(new DirectoryLinesModel(m_navigation.lines(), this)),
      m_delegate(new DirectoryLineDelegate(this)) {
    // Before anything asks for the list's accessible object, which setting
    // its name does.
    zarkel::markAsDirectoryList(this);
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
    m_navigation.update();
}

TDirectoryListBox::~TDirectoryListBox() = default;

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

void TDirectoryListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // QListView tells screen readers that the new current line has the
    // keyboard focus even when the list has not: after a pick in the drive
    // chooser, whose rebuild of the list makes the open line current, they
    // read the list while the keys still went to the chooser. The list says
    // so only while it has the focus.
    if (hasFocus())
        QListView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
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
    // A grid one line high steps the layout from line to line without asking
    // the delegate for each line's size and the model for its index, which a
    // hundred thousand lines felt. The grid is as high as the line the
    // delegate gives and adds no spacing, so every line keeps its place; its
    // width counts for nothing in a list as wide as the view.
    setGridSize(QSize(1, height));
    setIconSize(QSize(glyph, glyph));
    m_lines->setGlyphs(zarkel::folderGlyph(LineKind::Path, glyph, dpr),
                       zarkel::folderGlyph(LineKind::Open, glyph, dpr),
                       zarkel::folderGlyph(LineKind::Subdirectory, glyph, dpr));
    // The uniform line size is measured once; have the view measure again.
    doItemsLayout();
}

std::unique_ptr<chooser::NameOrder> TDirectoryListBox::lineOrder() const {
    return std::make_unique<zarkel::CollatorOrder>();
}

void TDirectoryListBox::linesChanging() {
    m_lines->linesChanging();
}

void TDirectoryListBox::linesChanged() {
    m_lines->linesChanged();
    // Laid out now, before the open line becomes the current one: the view
    // asks of every line whether it is hidden, which costs a lookup among
    // the model's persistent indexes as soon as there is one.
    executeDelayedItemsLayout();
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
    // Setting the scroll bars shows or hides the vertical one, which makes
    // the lines narrower or wider, not fewer or more. QListView would set
    // the scroll bars again for that, inside the setting still running,
    // which walks every line once more (the positions its per-line scrolling
    // counts its page in) and then sets the lines to the new width itself.
    if (m_settingGeometries && event->size().height() == event->oldSize().height())
        QAbstractScrollArea::resizeEvent(event);
    else
        QListView::resizeEvent(event);
    if (m_scrollPending)
        showPathAndOpenLine();
}

void TDirectoryListBox::updateGeometries() {
    const QScopedValueRollback<bool> setting(m_settingGeometries, true);
    QListView::updateGeometries();
}

void TDirectoryListBox::directoryOpened() {
    emit DirectoryChanged();
}

void TDirectoryListBox::openRow(int row) {
    zarkel::runHandler([&] { m_navigation.openLine(row); });
}

// --- TDriveComboBox ---

TDriveComboBox::TDriveComboBox(QWidget* parent)
    : TDriveComboBox(chooser::startupDrives(), parent) {}

TDriveComboBox::TDriveComboBox(std::vector<rtl::DriveInfo> drives, QWidget* parent)
    : QComboBox(parent), m_choice(*this, chooser::driveItems(drives)) {
    setAccessibleName(QStringLiteral("Drive"));
    for (const chooser::DriveItem& item : m_choice.items())
        addItem(zarkel::driveGlyph(item.glyph, *this), zarkel::fromLocal8Bit(item.text));
    m_choice.chooseCurrentDrive();
    connect(this, &QComboBox::activated, this, &TDriveComboBox::pick);
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list) {
    m_choice.link(list != nullptr ? &list->navigation() : nullptr);
}

std::string TDriveComboBox::Drive() const {
    const chooser::DriveItem* chosen = m_choice.chosenItem();
    return chosen != nullptr ? chosen->root : std::string();
}

const chooser::DriveItem* TDriveComboBox::driveItem() const {
    return m_choice.chosenItem();
}

void TDriveComboBox::showEvent(QShowEvent* event) {
    QComboBox::showEvent(event);
    m_choice.shown();
}

void TDriveComboBox::showPopup() {
    // A disabled chooser does not drop down, whoever asks (a screen reader's
    // action among them).
    if (!isEnabled())
        return;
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
    zarkel::runHandler([&] { m_choice.pick(index); });
}

void TDriveComboBox::showChosen(int index) {
    setCurrentIndex(index);
}

void TDriveComboBox::raiseChange() {
    emit Change();
}
