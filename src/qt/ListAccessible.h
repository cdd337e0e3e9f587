// What screen readers read of the directory list: the list and one object
// per line.
//
// Qt's own objects for a list view's lines say the current line has the
// keyboard focus whether the list has it or not, so that after a pick in
// the drive chooser a screen reader took a line of the list for the focus.
// These say of each line what is true of it: its name (the text shown with
// what the glyph and the indentation show), selected while it is the
// highlighted line, focused only while the list has the keyboard focus and
// the line is its current one, expanded for a directory on the path down to
// the open one, off screen when scrolled out of view; and their Press action
// opens the line as Enter does.
#pragma once

#include <QAbstractItemModel>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <memory>

class QAbstractItemView;
class QObject;

namespace zarkel {

class DirectoryListAccessible final : public QAccessibleWidget {
public:
    explicit DirectoryListAccessible(QAbstractItemView* list);
    ~DirectoryListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    QAbstractItemView* list() const;
    // Forgets the lines' objects, as the lines they stand for are gone.
    void dropLines() const;
    // Follows the list onto the model it shows, which it may be given after
    // this object is made.
    void followModel() const;

    // The objects made so far, by row, as accessible ids.
    mutable QHash<int, QAccessible::Id> m_lines;
    // The model the objects were made for, and the connections that tell
    // of its lines being rebuilt.
    mutable QPointer<QAbstractItemModel> m_model;
    mutable std::unique_ptr<QObject> m_watch;
};

} // namespace zarkel
