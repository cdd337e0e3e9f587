#include "qt/Accessibility.h"

#include "qt/Controls.h"
#include "qt/ListAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace zarkel {

namespace {

// The properties that mark what screen readers should see a widget as.
const char* const kLinkProperty = "zarkelAccessibleLink";
const char* const kAlertProperty = "zarkelAccessibleAlert";
const char* const kDirectoryListProperty = "zarkelAccessibleDirectoryList";

// A label that opens an address: read as a link, pressed like one.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Link) {}

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override {
        if (actionName != pressAction() || !widget()->isEnabled()) {
            return;
        }
        if (auto* label = qobject_cast<TLabel*>(widget())) {
            // Queued: the handler runs from the event loop, not inside the
            // accessibility bus's call.
            QMetaObject::invokeMethod(label, &TLabel::clicked, Qt::QueuedConnection);
        }
    }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (object->property(kLinkProperty).toBool()) {
        return new LinkAccessible(widget);
    }
    if (object->property(kAlertProperty).toBool()) {
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    }
    if (object->property(kDirectoryListProperty).toBool()) {
        if (auto* list = qobject_cast<QAbstractItemView*>(widget)) {
            return new DirectoryListAccessible(list);
        }
    }
    return nullptr;
}

void installFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

// Disables the controls of its window while a modal window blocks it,
// keeping the window's look and focus.
class ModalBlock final : public QObject {
public:
    explicit ModalBlock(QWidget* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window) {
            if (event->type() == QEvent::WindowBlocked) {
                block();
            } else if (event->type() == QEvent::WindowUnblocked) {
                unblock();
            }
        }
        return false;
    }

private:
    void block() {
        if (m_blocked) {
            return;
        }
        m_blocked = true;
        m_focus = m_window->focusWidget();
        m_ownPalette = m_window->testAttribute(Qt::WA_SetPalette);
        m_palette = m_window->palette();
        // A window behind a modal one is drawn as any inactive window, not
        // greyed out: the disabled colours are the inactive ones meanwhile.
        QPalette look = m_palette;
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorRole = static_cast<QPalette::ColorRole>(role);
            look.setBrush(QPalette::Disabled, colorRole,
                          m_palette.brush(QPalette::Inactive, colorRole));
        }
        m_window->setPalette(look);
        // The controls, not the window: a window disabled would disable the
        // windows it owns as well, the modal one among them.
        for (QObject* child : m_window->children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (control && !control->isWindow() && !control->testAttribute(Qt::WA_ForceDisabled)) {
                control->setEnabled(false);
                m_disabled.push_back(control);
            }
        }
    }

    void unblock() {
        if (!m_blocked) {
            return;
        }
        m_blocked = false;
        for (const QPointer<QWidget>& control : m_disabled) {
            if (control) {
                control->setEnabled(true);
            }
        }
        m_disabled.clear();
        m_window->setPalette(m_ownPalette ? m_palette : QPalette());
        // Disabling took the focus from the window's control; it has it
        // again when the window is next active.
        if (m_focus && m_focus->window() == m_window && m_window->focusWidget() == nullptr) {
            m_focus->setFocus(Qt::OtherFocusReason);
        }
    }

    QWidget* const m_window;
    bool m_blocked = false;
    std::vector<QPointer<QWidget>> m_disabled;
    QPointer<QWidget> m_focus;
    bool m_ownPalette = false;
    QPalette m_palette;
};

} // namespace

void markAsLink(QWidget* widget) {
    installFactory();
    widget->setProperty(kLinkProperty, true);
}

void markAsAlert(QWidget* widget) {
    installFactory();
    widget->setProperty(kAlertProperty, true);
}

void markAsDirectoryList(QAbstractItemView* list) {
    installFactory();
    list->setProperty(kDirectoryListProperty, true);
}

void disableWhileBlocked(QWidget* window) {
    new ModalBlock(window);
}

} // namespace zarkel
