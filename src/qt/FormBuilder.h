// Builds a Qt window from its layout table (FormLayout.h).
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

#include "FormLayout.h"

#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zarkel {

// An event handler of a window; Sender is the control that raised the event.
using Handler = std::function<void(QObject* Sender)>;
using HandlerMap = std::map<std::string, Handler>;

// The controls a window was built with.
class BuiltForm {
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
    friend BuiltForm BuildForm(QWidget*, const forms::FormLayout&, const HandlerMap&);

    std::map<std::string, QWidget*> m_controls;
    std::vector<QWidget*> m_focusChain;
    int m_textHeight = forms::kDesignTextHeight;
};

// Gives window the layout's properties and builds its controls onto it.
// Every handler the layout names must be in handlers (std::logic_error
// otherwise); each runs through RunHandler, so what it raises is shown in the
// standard error box. A button with a modal result closes a QDialog window
// with that result.
BuiltForm BuildForm(QWidget* window, const forms::FormLayout& layout, const HandlerMap& handlers);

// The installed face that stands for a stored one: the face itself when it
// is installed, otherwise the closest of the faces we know at the design's
// pixel heights. "Default" stands for the platform's default dialog face.
QString FontFace(const char* storedName);

// The font of a layout: its face, its pixel height (scaled from 96 dpi to
// the desktop's logical dpi), underline. The colour is set on the palette.
QFont LayoutFont(const forms::Font& font);

// The height of a line of text in font, in device-independent pixels.
int TextHeight(const QFont& font);

// The window flags that give a window the layout's border style, border
// icons and form style.
Qt::WindowFlags WindowFlagsFor(const forms::FormLayout& layout);

// Centres window on the screen area (its own screen when area is empty) the
// first time it is shown, by its outer size, frame included: left = (area
// width - window width) / 2, top likewise, whole numbers, each at least 0.
// Afterwards it stays wherever the user moves it.
void CentreWhenFirstShown(QWidget* window, const QRect& area = QRect());

// True when the user chose a widget style: -style on the command line or
// QT_STYLE_OVERRIDE in the environment.
bool StyleChosenByUser(int argc, char** argv);

// Draws every widget with the built-in "Windows" style: classic raised
// buttons, two-tone bevels and a bar filled in blocks.
void UseClassicStyle();

} // namespace zarkel
