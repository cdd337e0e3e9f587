/*
 * Turns a window layout into live Qt widgets. buildWindow sets up the window itself, then walks
 * the plan made from the layout, creating each control and applying its settings; a second pass
 * links choosers to lists and connects events, and the tab order comes last. The text height of
 * the window's font is the unit for all lengths, so the font is settled before anything is sized.
 * The BuiltWindow handed back finds controls by name.
 */
#include "qt/WindowBuilder.h"

#include "forms/HandlerLookup.h"
#include "forms/WindowPlan.h"
#include "qt/Accessibility.h"
#include "qt/Controls.h"
#include "qt/Dialogs.h"
#include "qt/FileCtrls.h"
#include "qt/StyleAndFonts.h"
#include "qt/WindowPlacement.h"

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cstring>
#include <limits>

namespace zarkel {

namespace {

// The class made for each kind must stay the one applySettings and bindEvents cast to: they use
// static_cast on the kind alone, and nothing checks it at run time.
QWidget* createControl(const forms::PlannedControl& control, QWidget* parent) {
    using forms::ControlClass;
    switch (control.kind) {
    case ControlClass::TSpeedButton:
        return new TSpeedButton(parent);
    case ControlClass::TGroupBox:
        return new QGroupBox(parent);
    case ControlClass::TDriveComboBox:
        return new TDriveComboBox(parent);
    case ControlClass::TDirectoryListBox:
        return new TDirectoryListBox(parent);
    case ControlClass::TEdit:
        return newLineEdit(parent);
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

void setFontColour(QWidget* widget, forms::FontColor colour) {
    // Other colours leave the palette as it is. Blue goes into two roles because labels draw with
    // WindowText and edit fields with Text.
    if (colour == forms::FontColor::clBlue) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
        palette.setColor(QPalette::Text, QColor(0, 0, 255));
        widget->setPalette(palette);
    }
}

// Sets what the plan gives beyond kind, parent and bounds.
void applySettings(QWidget* widget, const forms::PlannedControl& planned) {
    const forms::Control& row = *planned.row;
    // A control planned without a caption gets an empty one.
    const QString caption = planned.caption ? QString::fromUtf8(planned.caption) : QString();
    using forms::ControlClass;
    switch (planned.kind) {
    case ControlClass::TSpeedButton:
        static_cast<TSpeedButton*>(widget)->SetCaption(caption);
        break;
    case ControlClass::TGroupBox:
        static_cast<QGroupBox*>(widget)->setTitle(caption);
        break;
    case ControlClass::TDriveComboBox:
        break;
    case ControlClass::TDirectoryListBox:
        // Without a positive height in the layout the list keeps its own line height.
        if (row.itemHeight > 0) {
            static_cast<TDirectoryListBox*>(widget)->SetItemHeight(row.itemHeight);
        }
        break;
    case ControlClass::TEdit: {
        auto* edit = static_cast<QLineEdit*>(widget);
        // QLineEdit stops at 32767 characters by default. The limit is lifted before the text is
        // set, as a longer text would be cut on the way in.
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setText(caption);
        break;
    }
    case ControlClass::TLabel: {
        auto* label = static_cast<TLabel*>(widget);
        label->SetCaption(caption);
        if (planned.hint) {
            label->SetHint(QString::fromUtf8(planned.hint));
        }
        break;
    }
    case ControlClass::TBevel: {
        auto* bevel = static_cast<TBevel*>(widget);
        // A shape other than the box becomes a frame, and a style other than lowered becomes
        // raised.
        bevel->SetShape(row.shape == forms::BevelShape::bsBox ? TBevel::bsBox : TBevel::bsFrame);
        bevel->SetBevelStyle(row.bevelStyle == forms::BevelStyle::bsLowered ? TBevel::bsLowered
                                                                            : TBevel::bsRaised);
        break;
    }
    case ControlClass::TButton: {
        auto* button = static_cast<QPushButton*>(widget);
        button->setText(caption);
        // As on the platform the layout was made for, the focused button is
        // the one Enter presses; away from the buttons, the default one.
        button->setAutoDefault(true);
        button->setDefault(row.isDefault);
        break;
    }
    case ControlClass::TProgressBar: {
        auto* bar = static_cast<QProgressBar*>(widget);
        bar->setOrientation(Qt::Horizontal);
        bar->setTextVisible(false);
        // The range comes before the position, which QProgressBar would ignore if it lay outside
        // the range in force.
        bar->setRange(row.min, row.max);
        bar->setValue(row.position);
        useBlockStyle(bar);
        break;
    }
    }

    // Labels are left out because they got their hint through SetHint above.
    if (planned.hint && planned.kind != ControlClass::TLabel) {
        widget->setToolTip(QString::fromUtf8(planned.hint));
    }
    if (planned.cursor == forms::Cursor::crHandPoint) {
        widget->setCursor(Qt::PointingHandCursor);
    }
    if (planned.accessibleName) {
        widget->setAccessibleName(QString::fromUtf8(planned.accessibleName));
    }
    if (planned.accessibleDescription) {
        widget->setAccessibleDescription(QString::fromUtf8(planned.accessibleDescription));
    }
}

// Connects signal to handler for as long as both sender and window live. The handler is copied
// into the connection, since the caller's map may be a temporary that is gone before the first
// click, and it runs inside runHandler with the sender as its argument.
template <typename Sender, typename Signal>
void bindEvent(QWidget* window, Sender* sender, Signal signal, const Handler& handler) {
    QObject::connect(sender, signal, window,
                     [handler, sender] { runHandler([&] { handler(sender); }); });
}

void bindEvents(QWidget* window, QWidget* widget, const forms::PlannedControl& control,
                const HandlerMap& handlers) {
    using forms::ControlClass;
    // A button with a modal result closes its dialog with that result; in a window that is not a
    // QDialog the result has no effect. Qt calls slots in the order they were connected, so if the
    // button has a handler too, it runs after done().
    if (control.kind == ControlClass::TButton && control.row->modalResult != 0) {
        if (auto* dialog = qobject_cast<QDialog*>(window)) {
            const int result = control.row->modalResult;
            QObject::connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, dialog,
                             [dialog, result] { dialog->done(result); });
        }
    }
    const Handler* found = forms::findHandler(handlers, control);
    if (!found) {
        return;
    }
    const Handler& handler = *found;
    switch (control.kind) {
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
    // Reached when a handler exists for a kind with no event here, such as an edit field. Throwing
    // shows the mismatch while the window is being built, instead of leaving a control that never
    // responds.
    throw std::logic_error(std::string("event not supported by ") + control.name);
}

} // namespace

QWidget* BuiltWindow::widget(const std::string& name) const {
    const auto found = m_controls.find(name);
    // An unknown name throws, so callers get a widget without testing for null.
    if (found == m_controls.end()) {
        throw std::logic_error("no control named " + name);
    }
    return found->second;
}

BuiltWindow buildWindow(QWidget* window, const forms::WindowLayout& layout,
                        const HandlerMap& handlers) {
    BuiltWindow built;
    window->setObjectName(QString::fromUtf8(layout.name));
    window->setWindowTitle(QString::fromUtf8(layout.caption));
    window->setWindowFlags(windowFlagsFor(layout));
    keepWindowManagerHints(window, windowManagerHintsFor(layout));
    // Disabled while a box or the dialog is open, as the system does.
    disableWhileBlocked(window);

    const QFont font = layoutFont(layout.font);
    window->setFont(font);
    setFontColour(window, layout.font.color);
    built.m_textHeight = fontTextHeight(font);
    const int textHeight = built.m_textHeight;

    // Sizes follow the text: with a font whose lines are lower than the design's 13 pixels the
    // window comes out smaller, and its controls with it. The size is that of the client area,
    // without the frame.
    window->setFixedSize(forms::scaleLength(layout.clientWidth, textHeight),
                         forms::scaleLength(layout.clientHeight, textHeight));
    if (layout.position == forms::Position::poScreenCenter) {
        centreWhenFirstShown(window);
    } else {
        window->move(forms::scaleLength(layout.left, textHeight),
                     forms::scaleLength(layout.top, textHeight));
    }

    const forms::WindowPlan plan = forms::planWindow(layout);
    std::vector<QWidget*> widgets;
    widgets.reserve(plan.controls.size());
    for (const forms::PlannedControl& control : plan.controls) {
        // A parent is an index into the plan, and a negative one means the window itself. widgets
        // grows in step with the plan, so a parent must be listed before its children: a control
        // with parent 1 goes into widgets[1], which has to exist by then.
        QWidget* parent = control.parent < 0 ? window : widgets[std::size_t(control.parent)];
        QWidget* widget = createControl(control, parent);
        if (control.role == forms::Role::Link) {
            // Before anything asks for the control's accessible interface,
            // which is made once and kept.
            markAsLink(widget);
        }
        // QtToolkit finds controls by this name, so it must match what the form code asks for.
        widget->setObjectName(QString::fromUtf8(control.name));
        // A control without a font of its own inherits the window's.
        if (control.font) {
            widget->setFont(layoutFont(*control.font));
            setFontColour(widget, control.font->color);
        }
        // Scaled by the window's text height even when the control has its own font, so that all
        // controls keep their places relative to each other.
        const forms::Bounds bounds = forms::scaleBounds(control.bounds, textHeight);
        widget->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
        applySettings(widget, control);
        built.m_controls.emplace(control.name, widget);
        widgets.push_back(widget);
    }

    // Links and events once every control exists: a chooser may drive a
    // list created after it.
    for (std::size_t i = 0; i < plan.controls.size(); ++i) {
        const forms::PlannedControl& control = plan.controls[i];
        if (control.dirList >= 0) {
            // The cast relies on the plan giving a dirList to drive choosers only; a negative
            // index means there is no list to drive.
            static_cast<TDriveComboBox*>(widgets[i])
                ->SetDirList(
                    built.get<TDirectoryListBox>(plan.controls[std::size_t(control.dirList)].name));
        }
        bindEvents(window, widgets[i], control, handlers);
    }

    // The tab chain holds indexes into the plan's controls, which serve for widgets as well.
    for (std::size_t index : plan.tabChain) {
        built.m_focusChain.push_back(widgets[index]);
    }
    // Qt needs the pairs in order, each starting where the last ended: for A, B and C that is A to
    // B, then B to C. With fewer than two controls nothing is set.
    for (std::size_t i = 1; i < built.m_focusChain.size(); ++i) {
        QWidget::setTabOrder(built.m_focusChain[i - 1], built.m_focusChain[i]);
    }
    return built;
}

WindowManagerHints windowManagerHintsFor(const forms::WindowLayout& layout) {
    WindowManagerHints hints;
    // Only the main window has a button of its own in the taskbar; the
    // borderless window and tool windows go with it.
    hints.skipTaskbar = layout.borderStyle != forms::BorderStyle::bsSingle;
    // Qt asks an X11 window manager only to leave out what the window
    // cannot do, and many draw every button and the menu's icon all the
    // same; a window with no border icons asks for its caption alone.
    hints.titleAndBorderOnly =
        layout.borderStyle == forms::BorderStyle::bsToolWindow && layout.borderIcons == 0;
    return hints;
}

// CustomizeWindowHint switches off Qt's default decorations, so a window shows just what is named
// here. A bsSingle layout with the biSystemMenu and biMinimize bits gets a title, system menu,
// close box and minimise button, but no maximise button.
Qt::WindowFlags windowFlagsFor(const forms::WindowLayout& layout) {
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
    // A borderless window has nowhere to show buttons, so its icon bits are not looked at.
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
    // Applies to every border style. On X11 TForm2 clears this flag again after the build and
    // stays on top through the window manager.
    if (layout.formStyle == forms::FormStyle::fsStayOnTop) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    return flags;
}

} // namespace zarkel
