// Finds the program's modal box from a timer while the code under test waits
// inside it, records what the box shows and dismisses it.
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

// What a box showed while it was open.
struct BoxSeen {
    bool found = false;
    QString objectName;
    QString title;
    QString text;
    Qt::TextFormat textFormat = Qt::AutoText;
    bool wordWrap = false;
    int textWidth = 0;
    int textHeight = 0;
    int lineHeight = 0;
    QStringList buttons;
    bool okDefault = false;
    bool okHasFocus = false;
    bool hasIcon = false;
    Qt::WindowModality modality = Qt::NonModal;
    QRect frame;
    QAccessible::Role role = QAccessible::NoRole;
    QString accessibleText;
};

inline BoxSeen describeBox(QWidget* box) {
    BoxSeen seen;
    seen.found = true;
    seen.objectName = box->objectName();
    seen.title = box->windowTitle();
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("Text"))) {
        seen.text = label->text();
        seen.textFormat = label->textFormat();
        seen.wordWrap = label->wordWrap();
        seen.textWidth = label->width();
        seen.textHeight = label->height();
        seen.lineHeight = label->fontMetrics().height();
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label)) {
            seen.accessibleText = accessible->text(QAccessible::Name);
        }
    }
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        seen.buttons << button->text();
        if (button->text() == QLatin1String("OK")) {
            seen.okDefault = button->isDefault();
            seen.okHasFocus = button->hasFocus();
        }
    }
    if (auto* icon = box->findChild<QLabel*>(QStringLiteral("Icon"))) {
        seen.hasIcon = !icon->pixmap().isNull();
    }
    seen.modality = box->windowModality();
    seen.frame = box->frameGeometry();
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box)) {
        seen.role = accessible->role();
    }
    return seen;
}

// Polls for the active modal box and hands it to action once it is on
// screen and has the keyboard (on a busy machine its activation may come
// some time after it shows). A box that is still there after the deadline is rejected, so that
// a failing test does not hang; gaveUp tells that it happened.
inline void whenBoxOpens(QObject* context, std::function<void(QWidget*)> action,
                         bool* gaveUp = nullptr, int timeoutMs = 5000) {
    auto* timer = new QTimer(context);
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, context, [timer, deadline, action, gaveUp] {
        QWidget* box = QApplication::activeModalWidget();
        if (box && box->isVisible() && QApplication::activeWindow() == box &&
            !deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            action(box);
        } else if (deadline.hasExpired()) {
            if (gaveUp) {
                *gaveUp = true;
            }
            if (box) {
                box->close();
            } else {
                timer->stop();
                timer->deleteLater();
            }
        }
    });
    timer->start(10);
}
