#include "qt/Controls.h"

#include "forms/DrawnShapes.h"
#include "rtl/Ticks.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

// ---------------------------------------------------------------------------
// TSpeedButton

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCheckable(false);
    setAutoRepeat(false);
}

TSpeedButton::TSpeedButton(const QString& caption, QWidget* parent) : TSpeedButton(parent) {
    SetCaption(caption);
}

void TSpeedButton::SetCaption(const QString& caption) {
    setText(caption);
}

QSize TSpeedButton::sizeHint() const {
    QStyleOptionButton option;
    option.initFrom(this);
    const QFontMetrics metrics = fontMetrics();
    const QSize textSize(metrics.horizontalAdvance(text()), metrics.height());
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, textSize, this);
}

bool TSpeedButton::event(QEvent* event) {
    // setText registers the mnemonic of an "&" as a shortcut; a speed button
    // has no access key, so the shortcut never presses it.
    if (event->type() == QEvent::Shortcut) {
        return true;
    }
    return QAbstractButton::event(event);
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.features = QStyleOptionButton::None;
    option.state &= ~QStyle::State_HasFocus;
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    QRect textRect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (isDown()) {
        textRect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    // Drawn without mnemonic processing: an "&" shows as it stands.
    painter.drawItemText(textRect, Qt::AlignCenter, option.palette, isEnabled(), text(),
                         QPalette::ButtonText);
}

void TSpeedButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click arrives as a double-click event
    // alone. It is a press like any other, so that its release is the second
    // click.
    if (event->button() == Qt::LeftButton && !isDown()) {
        mousePressEvent(event);
        return;
    }
    event->accept();
}

// ---------------------------------------------------------------------------
// TBevel

TBevel::TBevel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TBevel::SetShape(TBevelShape shape) {
    if (m_shape != shape) {
        m_shape = shape;
        update();
    }
}

void TBevel::SetBevelStyle(TBevelStyle style) {
    if (m_style != style) {
        m_style = style;
        update();
    }
}

void TBevel::paintEvent(QPaintEvent*) {
    const std::vector<forms::EdgeLine> lines = forms::bevelLines(
        m_shape == bsBox ? forms::BevelShape::bsBox : forms::BevelShape::bsFrame,
        m_style == bsLowered ? forms::BevelStyle::bsLowered : forms::BevelStyle::bsRaised, width(),
        height());
    if (lines.empty()) {
        return;
    }
    QPainter painter(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    for (const forms::EdgeLine& line : lines) {
        const forms::PixelRect& r = line.rect;
        painter.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top),
                         line.colour == forms::EdgeColour::Shadow ? shadow : highlight);
    }
}

// ---------------------------------------------------------------------------
// TLabel

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    m_showTimer.setObjectName(QStringLiteral("HintPause"));
    m_showTimer.setSingleShot(true);
    m_hideTimer.setObjectName(QStringLiteral("HintHidePause"));
    m_hideTimer.setSingleShot(true);
    connect(&m_showTimer, &QTimer::timeout, this, &TLabel::showHint);
    // The tooltip has gone by itself; it does not come back until the
    // pointer enters again.
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { endHint(true); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive) {
                    cancelHint();
                }
            });
}

TLabel::TLabel(const QString& caption, QWidget* parent) : TLabel(parent) {
    SetCaption(caption);
}

void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    if (m_autoSize) {
        AdjustBounds();
    }
}

void TLabel::SetAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    if (m_autoSize) {
        AdjustBounds();
    }
}

QSize TLabel::textSize() const {
    const QString shown = text();
    const QFont& shownFont = font();
    if (!m_measuredSize.isValid() || shown != m_measuredText || shownFont != m_measuredFont) {
        const QFontMetrics metrics(shownFont);
        m_measuredSize = QSize(metrics.horizontalAdvance(shown), metrics.height());
        m_measuredText = shown;
        m_measuredFont = shownFont;
    }
    return m_measuredSize;
}

void TLabel::AdjustBounds() {
    const QSize size = textSize();
    if (this->size() != size) {
        resize(size);
    }
}

void TLabel::SetHint(const QString& hint) {
    m_hint = hint;
    setMouseTracking(!hint.isEmpty());
    if (hint.isEmpty()) {
        cancelHint();
    }
}

bool TLabel::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip:
        // The hint has timings of its own; Qt's tooltip never shows.
        return true;
    case QEvent::Polish:
        if (m_autoSize) {
            AdjustBounds();
        }
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

bool TLabel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        cancelHint();
    } else if (event->type() == QEvent::Hide && watched == m_tooltip && m_hintTiming.showing()) {
        // Qt took the tooltip away itself: its own time ran out before the
        // label's, or another window became the active one. The hint has
        // gone, as when its time is up.
        endHint(true);
    }
    return QLabel::eventFilter(watched, event);
}

void TLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_autoSize) {
        AdjustBounds();
    }
}

void TLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Bounds set from outside keep their top-left corner only.
    if (m_autoSize && size() != textSize()) {
        AdjustBounds();
    }
}

void TLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    m_pointer = event->globalPosition().toPoint();
    startHintTimer(m_hintTiming.entered(rtl::GetTickCount()));
}

void TLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    cancelHint();
}

void TLabel::mouseMoveEvent(QMouseEvent* event) {
    QLabel::mouseMoveEvent(event);
    m_pointer = event->globalPosition().toPoint();
    startHintTimer(m_hintTiming.moved(rtl::GetTickCount()));
}

void TLabel::mousePressEvent(QMouseEvent* event) {
    cancelHint();
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const bool wasPressed = m_pressed;
        m_pressed = false;
        event->accept();
        if (wasPressed && rect().contains(event->position().toPoint())) {
            emit clicked();
        }
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click is no click of its own: the label
    // has already fired for the first one.
    cancelHint();
    event->accept();
}

void TLabel::startHintTimer(int pause) {
    if (m_hint.isEmpty() || pause <= 0) {
        return;
    }
    if (!m_showTimer.isActive()) {
        qApp->installEventFilter(this);
    }
    m_showTimer.start(pause);
}

void TLabel::showHint() {
    if (!m_hintTiming.rested(!m_hint.isEmpty() && isVisible() &&
                             QGuiApplication::applicationState() == Qt::ApplicationActive)) {
        return;
    }
    qApp->installEventFilter(this);
    // showText places the tip just below the given pointer position.
    QToolTip::showText(m_pointer, m_hint, this, rect(), HintHidePause);
    m_hideTimer.start(HintHidePause);
    // The tooltip's window, whose hiding the filter on the application sees.
    m_tooltip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            m_tooltip = widget;
        }
    }
}

void TLabel::cancelHint() {
    endHint(false);
}

void TLabel::endHint(bool timeUp) {
    m_showTimer.stop();
    m_hideTimer.stop();
    qApp->removeEventFilter(this);
    const std::uint32_t now = rtl::GetTickCount();
    if (timeUp ? m_hintTiming.timeUp(now) : m_hintTiming.cancel(now)) {
        QToolTip::hideText();
    }
}
