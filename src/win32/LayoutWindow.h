// A top-level window built from its layout table (WindowLayout.h).
//
// The window gets the layout's caption, border, border icons and client
// size; every control is made in table order. Edits, buttons, the progress
// bar and the two file controls are windows of their own, with control id
// 1000 + their index in the table, chained in tab order; speed buttons,
// labels, bevels and group boxes are drawn by the form itself at their
// rectangles and take no focus; the file controls get the objects that draw
// them and follow their rules (FileControls), each drive chooser linked to
// its list. Every event is bound to the handler the table names, looked up
// by name in the map the window passes in. Bounds are scaled by the text
// height of the form's font against the design's 13; the form carries that
// height as the window property "Zarkel.TextHeight".
//
// Each form class registers a window class of its own name (TForm1, TForm2,
// TOKRightDlg); its window procedure reaches the LayoutWindow object through
// GWLP_USERDATA and runs every handler behind a guard.
//
// LayoutWindow's parts, one idea per file: the window and control procedures and
// commands (LayoutWindow.cpp), building from the table (WindowBuilder.cpp), centring
// on first show (WindowPlacement.cpp), the drawn controls' painting and
// pressing (Controls.cpp), the hint (Hint.cpp), the default button and the
// cancel button Esc presses (KeyRouting.cpp).
// What a part gives beyond the class is declared in the header of its own
// name: the window styles of a layout (WindowBuilder.h), centring a window
// (WindowPlacement.h), the hint window (Hint.h), the key routing
// (KeyRouting.h).
#pragma once

#include "forms/HintTiming.h"
#include "forms/WindowLayout.h"
#include "forms/WindowPlan.h"
#include "win32/FileCtrls.h"
#include "win32/StyleAndFonts.h"

#include <functional>
#include <map>
#include <string>
#include <vector>
#include <windows.h>

namespace zarkel {

// The control that raised an event, as its handler is given it: its row of
// the layout table, which every control has, drawn or a window of its own.
using Sender = const forms::Control*;
// An event handler of a window, given the control that raised the event.
using Handler = std::function<void(Sender Sender)>;
using HandlerMap = std::map<std::string, Handler>;

// The window property that carries a form's text height.
constexpr const char* kTextHeightProperty = "Zarkel.TextHeight";
// The id of the control at index 0 of a layout table.
constexpr int kFirstControlId = 1000;

// Registers the window class of a form.
void registerWindowClass(const char* className);

// Hands a message of a form's control window to the procedure of the
// control's class (what the control does with it by itself).
LRESULT classMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

class LayoutWindow {
public:
    LayoutWindow(const LayoutWindow&) = delete;
    LayoutWindow& operator=(const LayoutWindow&) = delete;
    virtual ~LayoutWindow();

    HWND Handle() const { return m_window; }
    const forms::WindowLayout& layout() const { return m_layout; }
    // The text height the bounds were scaled by (13 at the design size).
    int textHeight() const { return m_textHeight; }
    HFONT Font() const { return m_font; }

    // The window of a control that has one; nullptr otherwise.
    HWND controlWindow(const char* name) const;
    // Where a control lies in the form's client area.
    RECT controlRect(const char* name) const;
    // The controls that take the keyboard, in tab order.
    const std::vector<HWND>& focusChain() const { return m_focusChain; }

    bool Visible() const;
    // Shows the window with the given ShowWindow command; centred on the
    // screen by its outer size the first time when the layout says so.
    void showLayoutWindow(int showCommand);

    // The form's directory list or drive chooser of that name; nullptr for
    // none.
    TDirectoryListBox* directoryList(const char* name) const { return m_fileControls.list(name); }
    TDriveComboBox* driveChooser(const char* name) const { return m_fileControls.chooser(name); }
    // The line of the open directory in one of the form's directory lists;
    // -1 for none.
    int openDirectoryLine(HWND list) const { return m_fileControls.openLine(list); }

    // Hides the hint of any form, as a click or a key press does.
    static void cancelAnyHint();

    // The window procedure of every form class.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The window procedure of every control window, in front of its class's
    // (which it keeps in the control's GWLP_USERDATA): it answers
    // WM_GETOBJECT and gives the form controlMessage, then passes the rest
    // on. An ANSI and a Unicode one, so that a control keeps the character
    // set of its class.
    static LRESULT CALLBACK ControlProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    explicit LayoutWindow(const forms::WindowLayout& layout);

    // Makes the window and its controls; owner may be nullptr.
    void build(HWND owner, const HandlerMap& handlers);

    // The window procedure of the form's class: what the derived form does
    // not handle goes to defaultMessage.
    virtual LRESULT handleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // A command from a control (id, notification code), or IDOK / IDCANCEL
    // from the keyboard. This one passes the file controls' on to them.
    virtual void onCommand(int id, int code, HWND control);
    // Draws an item of an owner-drawn control; false when not handled. This
    // one draws the file controls' items.
    virtual bool onDrawItem(const DRAWITEMSTRUCT& item);
    // A message to one of the form's control windows before its class gets
    // it; true when handled, with the result in result. This one draws the
    // progress bar in blocks and gives the directory lists theirs.
    virtual bool controlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                LRESULT& result);
    // The window has been shown for the first time: its default button is
    // the one Enter presses, and the drive choosers raise their change event.
    virtual void onFirstShow();

    // The control of the table at a control id; nullptr for none.
    const forms::Control* controlOfId(int id) const;
    // The handler bound to a control's event; nullptr when it has none.
    const Handler* eventHandler(const char* name) const;
    // The modal result of the last button with one that was clicked.
    int modalResultClicked() const { return m_modalResult; }
    void resetModalResult() { m_modalResult = 0; }

private:
    struct Drawn {
        const forms::Control* control;
        RECT rect;
        HFONT font;
        const Handler* handler;
    };

    // What Windows does with a message the form leaves alone: DefDlgProc
    // for a form whose controls take the keyboard, else DefWindowProc.
    LRESULT systemDefault(UINT message, WPARAM wParam, LPARAM lParam);
    template <bool Wide>
    static LRESULT controlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Makes the window of the control at index of the plan, if its kind has
    // one, at rect.
    void createControl(const forms::PlannedControl& control, std::size_t index, const RECT& rect);
    void paint();
    void drawControl(HDC dc, const Drawn& drawn) const;
    const Drawn* drawnAt(POINT point, bool clickable) const;
    void pressed(POINT point, bool doubleClick);
    void released(POINT point);
    void mouseMoved(POINT point);
    void hintPointerMoved(POINT point);
    bool ownsHint() const;
    void releaseHint();
    // A hint timer's tick; false for another timer.
    bool hintTimer(WPARAM timer);
    void startHintTimer(int pause);
    void showHint();
    void cancelHint();
    void endHint(bool timeUp);
    void clickButton(const forms::Control& control);
    // The control id of the table's default button; 0 for none.
    int defaultButtonId() const;
    // Esc (IDCANCEL): clicks the cancel button, if there is one.
    void pressCancelButton();
    // A control got the focus (a WM_COMMAND notification code): a focused
    // button becomes the default one (DM_SETDEFID), and away from the
    // buttons the table's default button is again.
    void trackDefaultButton(HWND control, int code);

    const forms::WindowLayout& m_layout;
    HWND m_window = nullptr;
    HFONT m_font = nullptr;
    int m_textHeight = forms::kDesignTextHeight;
    // The drive chooser's selection field, sized so that the closed box has
    // the layout's height.
    int m_comboFieldHeight = 0;
    std::vector<HFONT> m_ownFonts;
    std::vector<HWND> m_controlWindows; // by table index; nullptr for drawn ones
    std::vector<RECT> m_rects;          // by table index
    std::vector<Drawn> m_drawn;
    std::vector<HWND> m_focusChain;
    std::map<int, Handler> m_handlers; // by table index
    FileControls m_fileControls;
    bool m_shown = false;
    int m_modalResult = 0;

    // The speed button or label the left button went down on.
    const Drawn* m_pressed = nullptr;
    bool m_pressedInside = false;

    // The hint of the drawn control under the pointer.
    const Drawn* m_hintControl = nullptr;
    forms::HintTiming m_hint;
    bool m_trackingLeave = false;
    POINT m_pointer = {0, 0};
};

} // namespace zarkel
