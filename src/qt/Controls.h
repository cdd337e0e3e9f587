// The small drawn controls of the windows: the speed button, the bevel and
// the label with its own hint.
#pragma once

#include "forms/HintTiming.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

// A plain raised button with text only, drawn by the current style as a push
// button and sunken while it is held. It never takes the keyboard focus and
// has no access key: an "&" in its text is shown as it stands. clicked() is
// raised when the left button is released inside it; a double-click counts
// as two clicks.
class TSpeedButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* parent = nullptr);
    explicit TSpeedButton(const QString& caption, QWidget* parent = nullptr);

    // Sets the caption; same as setText, which also works.
    void SetCaption(const QString& caption);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A frame of one-pixel lines in the button-shadow and button-highlight
// colours, drawn over nothing: it fills no background and lets every mouse
// event through to what lies beneath.
class TBevel : public QWidget {
    Q_OBJECT

public:
    // Box: one line on each edge. Frame: the etched double line.
    enum TBevelShape { bsBox, bsFrame };
    // Lowered: shadow on the top and left edges, highlight on the bottom
    // and right ones. Raised: the reverse.
    enum TBevelStyle { bsLowered, bsRaised };

    explicit TBevel(QWidget* parent = nullptr);

    TBevelShape Shape() const { return m_shape; }
    void SetShape(TBevelShape shape);
    TBevelStyle BevelStyle() const { return m_style; }
    void SetBevelStyle(TBevelStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelShape m_shape = bsBox;
    TBevelStyle m_style = bsLowered;
};

// A label that sizes itself to its one-line text (while AutoSize is on, the
// default), raises clicked() once for a click or a double-click, and shows
// its hint as a tooltip of its own: after the pointer has rested 500 ms on
// it (50 ms when a hint was just showing), just below the pointer, for 2500
// ms at most, gone when the pointer leaves or on a click or key press, and
// only while the program is the active application.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);
    explicit TLabel(const QString& caption, QWidget* parent = nullptr);

    // Sets the text and, with AutoSize on, the size. After a plain setText,
    // AdjustBounds does the sizing.
    void SetCaption(const QString& caption);

    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    // Sizes the label to its text, keeping its top-left corner.
    void AdjustBounds();

    QString Hint() const { return m_hint; }
    void SetHint(const QString& hint);
    // True while this label's hint is on screen.
    bool HintShowing() const { return m_hintTiming.showing(); }

    // How long the pointer must rest before the hint comes up, and how long
    // it stays, in milliseconds.
    static constexpr int HintPause = forms::kHintPause;
    static constexpr int HintShortPause = forms::kHintShortPause;
    static constexpr int HintHidePause = forms::kHintHidePause;

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QSize textSize() const;
    void startHintTimer(int pause);
    void showHint();
    void cancelHint();
    void endHint(bool timeUp);

    bool m_autoSize = true;
    // The last text measured, in which font, and its size: building a
    // window sizes a label several times over with the same text.
    mutable QString m_measuredText;
    mutable QFont m_measuredFont;
    mutable QSize m_measuredSize{-1, -1};
    bool m_pressed = false;
    forms::HintTiming m_hintTiming;
    QString m_hint;
    QPoint m_pointer;
    // The window Qt shows the hint in, while it is on screen.
    QPointer<QWidget> m_tooltip;
    // Children of the label, named after the pauses they time.
    QTimer m_showTimer{this};
    QTimer m_hideTimer{this};
};
