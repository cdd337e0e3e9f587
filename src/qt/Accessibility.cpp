#include "qt/Accessibility.h"

#include "qt/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace zarkel {

namespace {

// The properties that mark what screen readers should see a widget as.
const char* const kLinkProperty = "zarkelAccessibleLink";
const char* const kAlertProperty = "zarkelAccessibleAlert";

// A label that opens an address: read as a link, pressed like one.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Link) {}

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override {
        if (actionName != pressAction()) {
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
    return nullptr;
}

void installFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

} // namespace

void markAsLink(QWidget* widget) {
    installFactory();
    widget->setProperty(kLinkProperty, true);
}

void markAsAlert(QWidget* widget) {
    installFactory();
    widget->setProperty(kAlertProperty, true);
}

} // namespace zarkel
