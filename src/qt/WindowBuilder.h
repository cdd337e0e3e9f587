// Builds a Qt window from its layout table (WindowLayout.h).
//
// The window's properties become its caption, flags and fixed size; every
// control is created in table order with its class, parent, bounds,
// caption and settings; the focusable ones are chained in tab order; each
// event is connected to the handler the table names, looked up by name in
// the handler map the window passes in. Bounds are scaled by the text height
// of the font actually used against the design's 13: with the design face
// at 11 pixels on a 96 dpi desktop the factor is 1 and the window keeps its
// designed size; a larger desktop font grows the window with its text.
#pragma once

#include "forms/WindowLayout.h"
#include "qt/WindowFrame.h"

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zarkel {

// The control that raised an event, as its handler is given it: the widget.
using Sender = QObject*;
// An event handler of a window, given the control that raised the event.
using Handler = std::function<void(Sender Sender)>;
using HandlerMap = std::map<std::string, Handler>;

// The controls a window was built with.
class BuiltWindow {
public:
    // The control of that name as T; raises std::logic_error when the layout
    // has no such control or it is of another class.
    template <typename T> T* get(const char* name) const {
        T* control = qobject_cast<T*>(widget(name));
        if (!control) {
            throw std::logic_error(std::string("control of another class: ") + name);
        }
        return control;
    }
    // The control of that name; raises std::logic_error when there is none.
    QWidget* widget(const std::string& name) const;

    // The text height the bounds were scaled by (13 at the design size).
    int textHeight() const { return m_textHeight; }
    // The focusable controls in tab order.
    const std::vector<QWidget*>& focusChain() const { return m_focusChain; }

private:
    friend BuiltWindow buildWindow(QWidget*, const forms::WindowLayout&, const HandlerMap&);

    std::map<std::string, QWidget*> m_controls;
    std::vector<QWidget*> m_focusChain;
    int m_textHeight = forms::kDesignTextHeight;
};

// Gives window the layout's properties and builds its controls onto it.
// Every handler the layout names must be in handlers (std::logic_error
// otherwise); each runs through runHandler, so what it raises is shown in the
// standard error box. A button with a modal result closes a QDialog window
// with that result.
BuiltWindow buildWindow(QWidget* window, const forms::WindowLayout& layout,
                        const HandlerMap& handlers);

// The window flags that give a window the layout's border style, border
// icons and form style.
Qt::WindowFlags windowFlagsFor(const forms::WindowLayout& layout);

// What an X11 window manager is asked beyond the window flags: the layout's
// border icons where the flags do not reach, and the taskbar.
WindowManagerHints windowManagerHintsFor(const forms::WindowLayout& layout);

} // namespace zarkel
