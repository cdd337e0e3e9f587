// The layouts of the program's three windows, as data.
//
// Each window is one WindowLayout: its own properties and its controls in
// creation order, every control with its class, parent, bounds at the design
// size (96 pixels per inch, text height 13), caption, settings, tab order,
// the event it raises and the name of the handler that event calls. The
// front end builds its windows from these tables when it creates them and
// binds each event to a handler by name, so the tables hold no toolkit type
// and any front end can draw the same windows from them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace forms {

// The design: pixels per inch and the text height of the form font there.
// Bounds are scaled by the ratio of the running font's text height to this.
constexpr int kDesignPixelsPerInch = 96;
constexpr int kDesignTextHeight = 13;

// The maker's web address: the caption of the main window's link label and
// the address its click opens.
constexpr const char* kMakerAddress = "https://www.zarkel.example/";

enum class ControlClass {
    TSpeedButton,
    TGroupBox,
    TDriveComboBox,
    TDirectoryListBox,
    TEdit,
    TLabel,
    TBevel,
    TButton,
    TProgressBar,
};

enum class BorderStyle { bsNone, bsSingle, bsToolWindow };

// Border icons, combined as bits.
enum BorderIcon : unsigned { biNone = 0, biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

enum class Position { poDesigned, poScreenCenter };

enum class FormStyle { fsNormal, fsStayOnTop };

enum class FontColor { clWindowText, clBlue };

enum class FontCharset { fcDefault, fcAnsi };

struct Font {
    // The face as stored; "Default" stands for the platform's default face.
    const char* name;
    // Negative: the character height in pixels at the design resolution.
    int height;
    FontColor color;
    bool underline;
    FontCharset charset;
};

// The font of the three windows.
inline constexpr Font kWindowFont = {"MS Sans Serif", -11, FontColor::clWindowText, false,
                                     FontCharset::fcDefault};

enum class Cursor { crDefault, crHandPoint };

enum class BevelShape { bsBox, bsFrame };
enum class BevelStyle { bsLowered, bsRaised };

enum class Event { None, OnClick, OnChange };

// What assistive technology is told a control is, where the class alone
// would say it wrongly.
enum class AccessibleRole { Default, Link };

struct Bounds {
    int left;
    int top;
    int width;
    int height;

    constexpr bool operator==(const Bounds& other) const {
        return left == other.left && top == other.top && width == other.width &&
               height == other.height;
    }
};

// One control of a layout. Built from its four fixed columns, then each
// setting that differs from the class's default:
//   Control("Edit1", ControlClass::TEdit, "GroupBox2", {6, 16, 171, 21}).TabOrder(0)
struct Control {
    const char* name = "";
    ControlClass controlClass = ControlClass::TLabel;
    // The window's name for a control placed directly on the window.
    const char* parent = "";
    Bounds bounds = {0, 0, 0, 0};

    // Caption, or the text of a field; nullptr for none.
    const char* caption = nullptr;
    // Position among the focusable controls of the same parent; -1 for a
    // control that is not in the tab order.
    int tabOrder = -1;
    // Buttons of a dialog.
    bool isDefault = false;
    bool isCancel = false;
    int modalResult = 0;
    // Directory list.
    int itemHeight = 0;
    // Progress bar.
    int min = 0;
    int max = 100;
    int position = 0;
    // The control's own font; nullptr for the window's.
    const Font* font = nullptr;
    Cursor cursor = Cursor::crDefault;
    // The hint; shown on hover when not nullptr.
    const char* hint = nullptr;
    BevelShape shape = BevelShape::bsBox;
    BevelStyle bevelStyle = BevelStyle::bsLowered;
    // Drive chooser: the name of the directory list it drives.
    const char* dirList = nullptr;
    // The event this control raises and the handler it calls, by name.
    Event event = Event::None;
    const char* handler = nullptr;
    // What a screen reader reads for the control.
    const char* accessibleName = nullptr;
    const char* accessibleDescription = nullptr;
    AccessibleRole accessibleRole = AccessibleRole::Default;

    constexpr Control() = default;
    constexpr Control(const char* name_, ControlClass class_, const char* parent_, Bounds bounds_)
        : name(name_), controlClass(class_), parent(parent_), bounds(bounds_) {}

    constexpr Control Caption(const char* value) const {
        Control c = *this;
        c.caption = value;
        return c;
    }
    constexpr Control TabOrder(int value) const {
        Control c = *this;
        c.tabOrder = value;
        return c;
    }
    constexpr Control Default() const {
        Control c = *this;
        c.isDefault = true;
        return c;
    }
    constexpr Control Cancel() const {
        Control c = *this;
        c.isCancel = true;
        return c;
    }
    constexpr Control ModalResult(int value) const {
        Control c = *this;
        c.modalResult = value;
        return c;
    }
    constexpr Control ItemHeight(int value) const {
        Control c = *this;
        c.itemHeight = value;
        return c;
    }
    constexpr Control Range(int minValue, int maxValue, int positionValue) const {
        Control c = *this;
        c.min = minValue;
        c.max = maxValue;
        c.position = positionValue;
        return c;
    }
    constexpr Control OwnFont(const Font* value) const {
        Control c = *this;
        c.font = value;
        return c;
    }
    constexpr Control WithCursor(Cursor value) const {
        Control c = *this;
        c.cursor = value;
        return c;
    }
    constexpr Control Hint(const char* value) const {
        Control c = *this;
        c.hint = value;
        return c;
    }
    constexpr Control Bevel(BevelShape shapeValue, BevelStyle styleValue) const {
        Control c = *this;
        c.shape = shapeValue;
        c.bevelStyle = styleValue;
        return c;
    }
    constexpr Control DirList(const char* value) const {
        Control c = *this;
        c.dirList = value;
        return c;
    }
    constexpr Control OnClick(const char* handlerName) const {
        Control c = *this;
        c.event = Event::OnClick;
        c.handler = handlerName;
        return c;
    }
    constexpr Control OnChange(const char* handlerName) const {
        Control c = *this;
        c.event = Event::OnChange;
        c.handler = handlerName;
        return c;
    }
    constexpr Control Accessible(const char* nameValue, const char* description = nullptr,
                                 AccessibleRole role = AccessibleRole::Default) const {
        Control c = *this;
        c.accessibleName = nameValue;
        c.accessibleDescription = description;
        c.accessibleRole = role;
        return c;
    }
};

struct WindowLayout {
    const char* name;
    const char* className;
    const char* caption;
    int clientWidth;
    int clientHeight;
    BorderStyle borderStyle;
    unsigned borderIcons;
    FormStyle formStyle;
    Position position;
    // The stored design position; only used with poDesigned.
    int left;
    int top;
    Font font;
    // The controls in creation order: a parent comes before its children,
    // and a later control lies above an earlier one.
    const Control* controls;
    std::size_t controlCount;

    const Control* begin() const { return controls; }
    const Control* end() const { return controls + controlCount; }
    // The control of that name, or nullptr.
    const Control* find(const char* controlName) const;
};

// The main window, the progress window and the new-directory dialog.
extern const WindowLayout mainWindowLayout;
extern const WindowLayout progressWindowLayout;
extern const WindowLayout newDirDialogLayout;

// a * b / c rounded to the nearest integer, halves away from zero, with a
// 64-bit intermediate; c must not be 0. The windows scale by it.
int MulDiv(int a, int b, int c);

// Bounds at a text height of textHeight: the left and top edges and the
// right and bottom edges are each scaled, so controls that touched at the
// design size still touch.
Bounds scaleBounds(const Bounds& bounds, int textHeight);

// A length (a client width or height, an item height) at that text height.
int scaleLength(int length, int textHeight);

} // namespace forms
