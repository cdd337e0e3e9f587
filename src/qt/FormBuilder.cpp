#include "FormBuilder.h"

#include "Controls.h"
#include "Dialogs.h"
#include "FileCtrls.h"
#include "Placement.h"
#include "WindowFrame.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionProgressBar>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <limits>

namespace zarkel {

namespace {

// The property that marks a control screen readers should see as a link.
const char* const kLinkProperty = "zarkelAccessibleLink";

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

QAccessibleInterface* linkAccessible(const QString&, QObject* object) {
    if (object && object->isWidgetType() && object->property(kLinkProperty).toBool()) {
        return new LinkAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

void installLinkAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(linkAccessible);
        return true;
    }();
    (void)installed;
}

// Centres a window on its outer size the first time it is shown, before it
// is mapped: the frame is asked of the window manager where it can tell
// (WindowFrame.h). Where only the frame Qt has seen is known, it may still
// grow once the window is on screen, and its arrival raises no event of its
// own; when the window is exposed, activated, moved or resized with an outer
// size other than the one it was centred for, it is centred again. A move
// by the user changes no size and is left alone.
class FirstShowCentring : public QObject {
public:
    FirstShowCentring(QWidget* window, const QRect& area)
        : QObject(window), m_window(window), m_area(area) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            if (watched == m_window && !m_shown) {
                m_shown = true;
                if (QWindow* handle = m_window->windowHandle()) {
                    handle->installEventFilter(this);
                }
                centre();
            }
            break;
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            if (m_shown && m_window->isVisible() && outerSize() != m_centredFor) {
                centre();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QSize outerSize() const {
        return m_frame.fromWindowManager ? m_window->size().grownBy(m_frame.margins)
                                         : m_window->frameGeometry().size();
    }

    void centre() {
        QRect area = m_area;
        if (area.isEmpty()) {
            const QScreen* screen =
                m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
            if (!screen) {
                return;
            }
            area = screen->geometry();
        }
        m_frame = FrameOf(m_window);
        m_centredFor = m_window->size().grownBy(m_frame.margins);
        const forms::Point centred = forms::CentredOrigin(
            area.width(), area.height(), m_centredFor.width(), m_centredFor.height());
        const QPoint origin(area.x() + centred.x, area.y() + centred.y);
        // The inner rectangle: where it goes does not depend on how much of
        // the frame Qt has seen yet.
        m_window->setGeometry(QRect(origin + QPoint(m_frame.margins.left(), m_frame.margins.top()),
                                    m_window->size()));
    }

    QWidget* m_window;
    QRect m_area;
    bool m_shown = false;
    WindowFrame m_frame;
    QSize m_centredFor;
};

// The bar of the standard progress control, filled in blocks with a gap
// between them, whatever style draws the rest of it.
class BlockProgressStyle : public QProxyStyle {
public:
    explicit BlockProgressStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_ProgressBarContents) {
            if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option)) {
                drawBlocks(*bar, painter);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    static void drawBlocks(const QStyleOptionProgressBar& bar, QPainter* painter) {
        // The style has already set the rectangle inside the bar's frame.
        const QRect inner = bar.rect;
        const qint64 span = qint64(bar.maximum) - bar.minimum;
        if (inner.isEmpty() || span <= 0) {
            return;
        }
        const qint64 done = qBound<qint64>(0, qint64(bar.progress) - bar.minimum, span);
        const int filled = int(inner.width() * done / span);
        // Blocks two thirds as wide as the bar is high, two pixels apart.
        const int block = std::max(2, (inner.height() * 2 + 2) / 3);
        const int step = block + 2;
        const QBrush brush = bar.palette.brush(QPalette::Highlight);
        for (int x = 0; x < filled; x += step) {
            const int width = std::min(block, inner.width() - x);
            painter->fillRect(inner.left() + x, inner.top(), width, inner.height(), brush);
        }
    }
};

QWidget* createControl(const forms::Control& control, QWidget* parent) {
    using forms::ControlClass;
    switch (control.controlClass) {
    case ControlClass::TSpeedButton:
        return new TSpeedButton(parent);
    case ControlClass::TGroupBox:
        return new QGroupBox(parent);
    case ControlClass::TDriveComboBox:
        return new TDriveComboBox(parent);
    case ControlClass::TDirectoryListBox:
        return new TDirectoryListBox(parent);
    case ControlClass::TEdit:
        return new QLineEdit(parent);
    case ControlClass::TLabel:
        return new TLabel(parent);
    case ControlClass::TBevel:
        return new TBevel(parent);
    case ControlClass::TButton:
        return new QPushButton(parent);
    case ControlClass::TProgressBar:
        return new QProgressBar(parent);
    }
    return nullptr;
}

// Only clBlue changes anything; with another colour the widget keeps the palette it inherits. Both
// roles are set because labels draw with WindowText and edit fields with Text.
void setFontColour(QWidget* widget, forms::FontColor colour) {
    if (colour == forms::FontColor::clBlue) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
        palette.setColor(QPalette::Text, QColor(0, 0, 255));
        widget->setPalette(palette);
    }
}

// Sets what the table gives beyond class, parent and bounds.
void applySettings(QWidget* widget, const forms::Control& control) {
    const QString caption = control.caption ? QString::fromUtf8(control.caption) : QString();
    using forms::ControlClass;
    switch (control.controlClass) {
    case ControlClass::TSpeedButton:
        static_cast<TSpeedButton*>(widget)->SetCaption(caption);
        break;
    case ControlClass::TGroupBox:
        static_cast<QGroupBox*>(widget)->setTitle(caption);
        break;
    case ControlClass::TDriveComboBox:
        break;
    case ControlClass::TDirectoryListBox:
        if (control.itemHeight > 0) {
            static_cast<TDirectoryListBox*>(widget)->SetItemHeight(control.itemHeight);
        }
        break;
    case ControlClass::TEdit: {
        auto* edit = static_cast<QLineEdit*>(widget);
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setText(caption);
        break;
    }
    case ControlClass::TLabel: {
        auto* label = static_cast<TLabel*>(widget);
        label->SetCaption(caption);
        if (control.hint) {
            label->SetHint(QString::fromUtf8(control.hint));
        }
        break;
    }
    case ControlClass::TBevel: {
        auto* bevel = static_cast<TBevel*>(widget);
        bevel->SetShape(control.shape == forms::BevelShape::bsBox ? TBevel::bsBox
                                                                  : TBevel::bsFrame);
        bevel->SetBevelStyle(control.bevelStyle == forms::BevelStyle::bsLowered ? TBevel::bsLowered
                                                                                : TBevel::bsRaised);
        break;
    }
    case ControlClass::TButton: {
        auto* button = static_cast<QPushButton*>(widget);
        button->setText(caption);
        // As on the platform the layout was made for, the focused button is
        // the one Enter presses; away from the buttons, the default one.
        button->setAutoDefault(true);
        button->setDefault(control.isDefault);
        break;
    }
    case ControlClass::TProgressBar: {
        auto* bar = static_cast<QProgressBar*>(widget);
        bar->setOrientation(Qt::Horizontal);
        bar->setTextVisible(false);
        bar->setRange(control.min, control.max);
        bar->setValue(control.position);
        auto* blocks = new BlockProgressStyle(QApplication::style()->name());
        blocks->setParent(bar);
        bar->setStyle(blocks);
        break;
    }
    }

    if (control.hint && control.controlClass != ControlClass::TLabel) {
        widget->setToolTip(QString::fromUtf8(control.hint));
    }
    if (control.cursor == forms::Cursor::crHandPoint) {
        widget->setCursor(Qt::PointingHandCursor);
    }
    if (control.accessibleName) {
        widget->setAccessibleName(QString::fromUtf8(control.accessibleName));
    }
    if (control.accessibleDescription) {
        widget->setAccessibleDescription(QString::fromUtf8(control.accessibleDescription));
    }
}

const Handler& findHandler(const HandlerMap& handlers, const forms::Control& control) {
    const auto found = handlers.find(control.handler);
    if (found == handlers.end() || !found->second) {
        throw std::logic_error(std::string("no handler named ") + control.handler + " for " +
                               control.name);
    }
    return found->second;
}

template <typename Sender, typename Signal>
void bindEvent(QWidget* window, Sender* sender, Signal signal, const Handler& handler) {
    QObject::connect(sender, signal, window,
                     [handler, sender] { RunHandler([&] { handler(sender); }); });
}

void bindEvents(QWidget* window, QWidget* widget, const forms::Control& control,
                const HandlerMap& handlers) {
    using forms::ControlClass;
    if (control.controlClass == ControlClass::TButton && control.modalResult != 0) {
        if (auto* dialog = qobject_cast<QDialog*>(window)) {
            const int result = control.modalResult;
            QObject::connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, dialog,
                             [dialog, result] { dialog->done(result); });
        }
    }
    if (control.event == forms::Event::None) {
        return;
    }
    const Handler& handler = findHandler(handlers, control);
    switch (control.controlClass) {
    case ControlClass::TSpeedButton:
        bindEvent(window, static_cast<TSpeedButton*>(widget), &TSpeedButton::clicked, handler);
        return;
    case ControlClass::TLabel:
        bindEvent(window, static_cast<TLabel*>(widget), &TLabel::clicked, handler);
        return;
    case ControlClass::TButton:
        bindEvent(window, static_cast<QPushButton*>(widget), &QPushButton::clicked, handler);
        return;
    case ControlClass::TDriveComboBox:
        bindEvent(window, static_cast<TDriveComboBox*>(widget), &TDriveComboBox::Change, handler);
        return;
    default:
        break;
    }
    throw std::logic_error(std::string("event not supported by ") + control.name);
}

// Appends the focusable controls under parentName, in tab order, depth first.
void collectFocusChain(const forms::FormLayout& layout, const char* parentName,
                       const std::map<std::string, QWidget*>& controls,
                       std::vector<QWidget*>& chain) {
    std::vector<const forms::Control*> children;
    for (const forms::Control& control : layout) {
        if (std::strcmp(control.parent, parentName) == 0 && control.tabOrder >= 0) {
            children.push_back(&control);
        }
    }
    std::stable_sort(
        children.begin(), children.end(),
        [](const forms::Control* a, const forms::Control* b) { return a->tabOrder < b->tabOrder; });
    for (const forms::Control* control : children) {
        QWidget* widget = controls.at(control->name);
        if (widget->focusPolicy() & Qt::TabFocus) {
            chain.push_back(widget);
        }
        collectFocusChain(layout, control->name, controls, chain);
    }
}

} // namespace

QWidget* BuiltForm::widget(const std::string& name) const {
    const auto found = m_controls.find(name);
    if (found == m_controls.end()) {
        throw std::logic_error("no control named " + name);
    }
    return found->second;
}

BuiltForm BuildForm(QWidget* window, const forms::FormLayout& layout, const HandlerMap& handlers) {
    BuiltForm built;
    window->setObjectName(QString::fromUtf8(layout.name));
    window->setWindowTitle(QString::fromUtf8(layout.caption));
    window->setWindowFlags(WindowFlagsFor(layout));

    const QFont font = LayoutFont(layout.font);
    window->setFont(font);
    setFontColour(window, layout.font.color);
    built.m_textHeight = TextHeight(font);
    const int textHeight = built.m_textHeight;

    window->setFixedSize(forms::ScaleLength(layout.clientWidth, textHeight),
                         forms::ScaleLength(layout.clientHeight, textHeight));
    if (layout.position == forms::Position::poScreenCenter) {
        CentreWhenFirstShown(window);
    } else {
        window->move(forms::ScaleLength(layout.left, textHeight),
                     forms::ScaleLength(layout.top, textHeight));
    }

    for (const forms::Control& control : layout) {
        QWidget* parent =
            std::strcmp(control.parent, layout.name) == 0 ? window : built.widget(control.parent);
        QWidget* widget = createControl(control, parent);
        if (control.accessibleRole == forms::AccessibleRole::Link) {
            // Before anything asks for the control's accessible interface,
            // which is made once and kept.
            installLinkAccessible();
            widget->setProperty(kLinkProperty, true);
        }
        widget->setObjectName(QString::fromUtf8(control.name));
        if (control.font) {
            widget->setFont(LayoutFont(*control.font));
            setFontColour(widget, control.font->color);
        }
        const forms::Bounds bounds = forms::ScaleBounds(control.bounds, textHeight);
        widget->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
        applySettings(widget, control);
        built.m_controls.emplace(control.name, widget);
    }

    // Links and events once every control exists: a chooser may drive a
    // list created after it.
    for (const forms::Control& control : layout) {
        QWidget* widget = built.widget(control.name);
        if (control.dirList) {
            static_cast<TDriveComboBox*>(widget)->SetDirList(
                built.get<TDirectoryListBox>(control.dirList));
        }
        bindEvents(window, widget, control, handlers);
    }

    collectFocusChain(layout, layout.name, built.m_controls, built.m_focusChain);
    for (std::size_t i = 1; i < built.m_focusChain.size(); ++i) {
        QWidget::setTabOrder(built.m_focusChain[i - 1], built.m_focusChain[i]);
    }
    return built;
}

QString FontFace(const char* storedName) {
    const QStringList installed = QFontDatabase::families();
    const QString stored = QString::fromUtf8(storedName);
    // "Default" is the platform's default dialog face, the one the design
    // was made with.
    const QString wanted =
        stored == QLatin1String("Default") ? QStringLiteral("MS Sans Serif") : stored;
    if (installed.contains(wanted, Qt::CaseInsensitive)) {
        return wanted;
    }
    // At 11 pixels DejaVu Sans has the design face's text height of 13, so
    // the windows keep their designed size; Liberation Sans is a pixel lower
    // and would shrink them.
    for (const char* face : {"DejaVu Sans", "Liberation Sans"}) {
        if (installed.contains(QLatin1String(face), Qt::CaseInsensitive)) {
            return QLatin1String(face);
        }
    }
    return QApplication::font().family();
}

QFont LayoutFont(const forms::Font& layoutFont) {
    QFont font(FontFace(layoutFont.name));
    font.setStyleHint(QFont::SansSerif);
    int dpi = forms::kDesignPixelsPerInch;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = qRound(screen->logicalDotsPerInchY());
    }
    const int pixels = layoutFont.height < 0 ? -layoutFont.height : layoutFont.height;
    font.setPixelSize(std::max(1, forms::MulDiv(pixels, dpi, forms::kDesignPixelsPerInch)));
    font.setUnderline(layoutFont.underline);
    return font;
}

int TextHeight(const QFont& font) {
    return QFontMetrics(font).height();
}

Qt::WindowFlags WindowFlagsFor(const forms::FormLayout& layout) {
    Qt::WindowFlags flags;
    switch (layout.borderStyle) {
    case forms::BorderStyle::bsNone:
        flags = Qt::Tool | Qt::FramelessWindowHint;
        break;
    case forms::BorderStyle::bsSingle:
        flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    case forms::BorderStyle::bsToolWindow:
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    }
    if (layout.borderStyle != forms::BorderStyle::bsNone) {
        // The system menu brings the close box with it.
        if (layout.borderIcons & forms::biSystemMenu) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
        if (layout.borderIcons & forms::biMinimize) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (layout.borderIcons & forms::biMaximize) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (layout.formStyle == forms::FormStyle::fsStayOnTop) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    return flags;
}

void CentreWhenFirstShown(QWidget* window, const QRect& area) {
    new FirstShowCentring(window, area);
}

bool StyleChosenByUser(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "-style") == 0 || std::strcmp(arg, "--style") == 0 ||
            std::strncmp(arg, "-style=", 7) == 0 || std::strncmp(arg, "--style=", 8) == 0) {
            return true;
        }
    }
    return false;
}

void UseClassicStyle() {
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(style);
    }
}

} // namespace zarkel
