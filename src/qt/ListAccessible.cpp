#include "qt/ListAccessible.h"

#include "qt/FileCtrls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QByteArray>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <utility>

namespace zarkel {

namespace {

// Whether a modal window (a box, the new-directory dialog) blocks the list's
// window, which then takes no command.
bool blocked(const QWidget& list) {
    if (!list.isEnabled()) {
        return true;
    }
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != list.window();
}

// One line of the list. It stands for the line of its row while the lines
// stay as they are; the list forgets it when they are rebuilt.
class LineAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    LineAccessible(QAbstractItemView* list, int row) : m_list(list), m_row(row) {}

    bool isValid() const override {
        return m_list && m_list->model() && m_row < m_list->model()->rowCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }

    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) {
            return {};
        }
        return index().data(Qt::AccessibleTextRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect line = m_list->visualRect(index());
        return line.translated(m_list->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QModelIndex line = index();
        state.disabled = !m_list->isEnabled();
        state.focusable = true;
        state.selectable = true;
        state.selected = m_list->selectionModel()->isSelected(line);
        // The current line has the keyboard focus only while the list has.
        state.focused = m_list->hasFocus() && m_list->currentIndex() == line;
        // A directory on the path down to the open one shows what it holds
        // below it, as a tree's expanded node does.
        if (line.data(TDirectoryListBox::LineKindRole).toInt() ==
            static_cast<int>(TDirectoryListBox::LineKind::Path)) {
            state.expandable = true;
            state.expanded = true;
        }
        state.invisible = !m_list->isVisible();
        state.offscreen = !m_list->viewport()->rect().intersects(m_list->visualRect(line));
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Opens the line as Enter on it does: it becomes the current line and
    // Enter goes to the list. Nothing happens while a modal window blocks
    // the list, nor when the lines have been rebuilt before the press came
    // to be handled.
    void doAction(const QString& actionName) override {
        if (actionName != pressAction() || !isValid() || blocked(*m_list)) {
            return;
        }
        const QPersistentModelIndex line(index());
        const QByteArray path = line.data(TDirectoryListBox::LinePathRole).toByteArray();
        QPointer<QAbstractItemView> list = m_list;
        // Queued: the directory opens from the event loop, not inside the
        // accessibility bus's call.
        QMetaObject::invokeMethod(
            list,
            [list, line, path] {
                if (!list || !line.isValid() || blocked(*list) ||
                    line.data(TDirectoryListBox::LinePathRole).toByteArray() != path) {
                    return;
                }
                list->selectionModel()->setCurrentIndex(line, QItemSelectionModel::ClearAndSelect);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(list, &enter);
            },
            Qt::QueuedConnection);
    }

    int row() const { return m_row; }
    const QAbstractItemView* list() const { return m_list; }

private:
    QModelIndex index() const { return m_list->model()->index(m_row, 0); }

    QPointer<QAbstractItemView> m_list;
    int m_row;
};

} // namespace

DirectoryListAccessible::DirectoryListAccessible(QAbstractItemView* list)
    : QAccessibleWidget(list, QAccessible::List) {}

DirectoryListAccessible::~DirectoryListAccessible() {
    m_watch.reset();
    dropLines();
}

QAbstractItemView* DirectoryListAccessible::list() const {
    return static_cast<QAbstractItemView*>(widget());
}

void DirectoryListAccessible::followModel() const {
    QAbstractItemModel* model = list()->model();
    if (m_watch && model == m_model) {
        return;
    }
    dropLines();
    m_model = model;
    m_watch = std::make_unique<QObject>();
    if (model == nullptr) {
        return;
    }
    // The rows stay the lines they were until the lines are rebuilt.
    const auto drop = [this] { dropLines(); };
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, m_watch.get(), drop);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, m_watch.get(), drop);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, m_watch.get(), drop);
    QObject::connect(model, &QAbstractItemModel::layoutAboutToBeChanged, m_watch.get(), drop);
}

void DirectoryListAccessible::dropLines() const {
    const QHash<int, QAccessible::Id> lines = std::exchange(m_lines, {});
    for (const QAccessible::Id id : lines) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

int DirectoryListAccessible::childCount() const {
    followModel();
    const QAbstractItemModel* model = list()->model();
    return model ? model->rowCount() : 0;
}

QAccessibleInterface* DirectoryListAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    const auto made = m_lines.constFind(index);
    if (made != m_lines.constEnd()) {
        return QAccessible::accessibleInterface(made.value());
    }
    auto* line = new LineAccessible(list(), index);
    m_lines.insert(index, QAccessible::registerAccessibleInterface(line));
    return line;
}

int DirectoryListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    followModel();
    const auto* line = dynamic_cast<const LineAccessible*>(child);
    if (line == nullptr || line->list() != list()) {
        return -1;
    }
    const auto made = m_lines.constFind(line->row());
    return made != m_lines.constEnd() &&
                   made.value() == QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child))
               ? line->row()
               : -1;
}

QAccessibleInterface* DirectoryListAccessible::childAt(int x, int y) const {
    const QPoint point = list()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = list()->indexAt(point);
    return index.isValid() ? child(index.row()) : nullptr;
}

} // namespace zarkel
