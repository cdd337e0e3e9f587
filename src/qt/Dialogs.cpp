#include "qt/Dialogs.h"

#include "forms/Placement.h"
#include "qt/Accessibility.h"
#include "qt/Application.h"
#include "qt/LocalText.h"
#include "qt/WindowFrame.h"
#include "qt/WindowPlacement.h"
#include "rtl/Exceptions.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <climits>

namespace zarkel {

namespace {

// The object names the boxes and their parts carry, for screen readers'
// benefit and for finding them.
const char* const kMessageBoxName = "MessageBox";
const char* const kErrorBoxName = "ErrorBox";

// The box itself, with a close box and nothing else on its caption, with no
// button of its own in the taskbar.
class BoxDialog : public QDialog {
public:
    BoxDialog()
        : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                               Qt::MSWindowsFixedSizeDialogHint) {
        WindowManagerHints hints;
        hints.skipTaskbar = true;
        keepWindowManagerHints(this, hints);
    }
};

// The window to activate again once a box closes: the active one, or, in the
// moment after another modal window closed and before the window system has
// activated the next, the program's main window.
QWidget* windowToReactivate() {
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Window) {
            return widget;
        }
    }
    return nullptr;
}

// The text as the label shows it: a word too long for one line gets break
// opportunities (zero-width spaces) between its characters, so that it wraps
// instead of being cut off at the box's edge.
QString breakOverlongWords(const QString& text, const QFontMetrics& metrics, int width) {
    const QChar zeroWidthSpace(0x200B);
    QString shown;
    shown.reserve(text.size());
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text.at(end).isSpace()) {
            ++end;
        }
        const QString word = text.mid(start, end - start);
        if (metrics.horizontalAdvance(word) > width) {
            for (qsizetype i = 0; i < word.size(); ++i) {
                shown += word.at(i);
                // Keep surrogate pairs together.
                if (i + 1 < word.size() && !word.at(i + 1).isLowSurrogate()) {
                    shown += zeroWidthSpace;
                }
            }
        } else {
            shown += word;
        }
        if (end < text.size()) {
            shown += text.at(end);
        }
        start = end + 1;
    }
    return shown;
}

// The height of text in the label, wrapped as the label wraps it at width.
int wrappedHeight(const QString& text, const QFontMetrics& metrics, int width) {
    return metrics
        .boundingRect(QRect(0, 0, width, INT_MAX), Qt::TextWordWrap | Qt::TextExpandTabs,
                      breakOverlongWords(text, metrics, width))
        .height();
}

// The room a window manager's frame takes above and below a window, which
// is known only once the window is mapped: a caption two lines of the
// box's font high and a border of a few pixels each side, more than the
// usual window managers draw.
int frameHeightAllowance(const QWidget& box) {
    const QFontMetrics metrics(box.font());
    return qMax(box.style()->pixelMetric(QStyle::PM_TitleBarHeight), 2 * metrics.height()) + 8;
}

QScreen* screenForBox() {
    if (QWidget* active = QApplication::activeWindow()) {
        if (QScreen* screen = active->screen()) {
            return screen;
        }
    }
    return QGuiApplication::primaryScreen();
}

// Shows one box and waits until it is dismissed. icon is null for the plain
// message box.
void runBox(const char* objectName, const QString& text, const QIcon* icon) {
    if (Terminated()) {
        return;
    }
    const QPointer<QWidget> previous = windowToReactivate();
    QScreen* const screen = screenForBox();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    const QRect workArea = screen ? screen->availableGeometry() : screenRect;

    BoxDialog box;
    box.setObjectName(QLatin1String(objectName));
    // Screen readers read the box as a whole when it opens.
    markAsAlert(&box);
    box.setWindowTitle(Title());
    box.setWindowModality(Qt::ApplicationModal);
    box.setSizeGripEnabled(false);
    // The text is read as its label's name, once: not also as the box's
    // description.
    box.setAccessibleName(Title());

    auto* label = new QLabel(&box);
    label->setObjectName(QStringLiteral("Text"));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setWordWrap(true);
    label->setAccessibleName(text);
    // As wide as the text needs, at most half the screen; longer lines wrap.
    const int maxWidth = forms::messageTextWidth(screenRect.width());
    const auto showText = [label, maxWidth](const QString& shownText) {
        const QString shown = breakOverlongWords(shownText, label->fontMetrics(), maxWidth);
        label->setText(shown);
        const QRect needed = label->fontMetrics().boundingRect(
            QRect(0, 0, maxWidth, INT_MAX), Qt::TextWordWrap | Qt::TextExpandTabs, shown);
        label->setFixedWidth(qMin(maxWidth, qMax(needed.width(), 1)));
    };
    showText(text);

    auto* button = new QPushButton(QStringLiteral("OK"), &box);
    button->setObjectName(QStringLiteral("OK"));
    button->setAccessibleName(QStringLiteral("OK"));
    button->setDefault(true);
    button->setAutoDefault(true);
    QObject::connect(button, &QPushButton::clicked, &box, &QDialog::accept);

    auto* textRow = new QHBoxLayout;
    textRow->setSpacing(box.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) * 2);
    if (icon) {
        auto* iconLabel = new QLabel(&box);
        iconLabel->setObjectName(QStringLiteral("Icon"));
        const int extent = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        iconLabel->setPixmap(icon->pixmap(QSize(extent, extent), box.devicePixelRatioF()));
        iconLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        iconLabel->setAccessibleName(QStringLiteral("Error"));
        textRow->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    textRow->addWidget(label, 1, Qt::AlignVCenter);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(button);
    buttonRow->addStretch(1);

    auto* layout = new QVBoxLayout(&box);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(textRow);
    layout->addSpacing(box.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
    layout->addLayout(buttonRow);
    // Never narrower than its caption needs beside the window manager's
    // caption buttons, so that "Zarkel" stays readable over a short text.
    // The layout makes the box as wide as the widest of its rows and its
    // margins (forms::boxClientWidth); this row is the caption's. The window
    // manager's own caption font and buttons are not known here: the box's
    // font stands for the one, a square a line high with a pixel's border on
    // each side for the other.
    const QFontMetrics captionMetrics(box.font());
    const int captionWidth = forms::boxCaptionWidth(captionMetrics.horizontalAdvance(Title()),
                                                    captionMetrics.height() + 2);
    const QMargins margins = layout->contentsMargins();
    layout->addSpacerItem(new QSpacerItem(qMax(0, captionWidth - margins.left() - margins.right()),
                                          0, QSizePolicy::Fixed, QSizePolicy::Fixed));

    box.adjustSize();
    // No taller than the work area, frame included: a text that would make
    // it so is shown with its middle cut out (forms::fitBoxText), so that
    // OK stays on the screen; the accessible name and description above
    // keep the whole text. Such a box is centred in the work area.
    const int excess = box.height() + frameHeightAllowance(box) - workArea.height();
    if (excess > 0) {
        const QFontMetrics metrics = label->fontMetrics();
        const int maxTextHeight = wrappedHeight(text, metrics, maxWidth) - excess;
        const std::u16string fitted = forms::fitBoxText(
            text.toStdU16String(), maxTextHeight, [&metrics, maxWidth](const std::u16string& part) {
                return wrappedHeight(QString::fromStdU16String(part), metrics, maxWidth);
            });
        showText(QString::fromStdU16String(fitted));
        box.adjustSize();
    }
    centreWhenFirstShown(&box, excess > 0 ? workArea : screenRect);
    // Kept above the window it was raised from, as its transient.
    if (previous && previous->isVisible()) {
        box.winId();
        if (QWindow* owner = previous->windowHandle()) {
            box.windowHandle()->setTransientParent(owner);
        }
    }
    button->setFocus(Qt::OtherFocusReason);

    // Esc rejects, Enter presses the default button; either way the box is
    // dismissed. When the application is asked to end while it is open, its
    // loop returns at once as well.
    box.exec();
    box.hide();

    // From the event loop: the command that raised the box may hide that
    // window as soon as the box returns (the progress window at the end of a
    // run), and asking the window manager to activate a window on its way
    // out can leave the program's idea of the active window on the hidden
    // one.
    if (previous && !Terminated()) {
        QTimer::singleShot(0, previous, [previous] {
            if (previous && previous->isVisible() && !Terminated()) {
                previous->activateWindow();
            }
        });
    }
}

} // namespace

void ShowMessage(const std::string& text) {
    runBox(kMessageBoxName, fromLocal8Bit(text), nullptr);
}

void showErrorBox(const std::string& message) {
    const std::string text = rtl::ErrorBoxText(message);
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    runBox(kErrorBoxName, fromLocal8Bit(text), &icon);
}

} // namespace zarkel
