// zdriver: reads the windows of a running Zarkel.exe through the Win32 API
// for the whole-program tests.
//
// It runs inside the same Wine prefix as the program, joins the program's
// desktop (given by name on the command line) and answers one query per line
// read from standard input with one line of JSON on standard output, so one
// driver serves a whole test without a start-up per question:
//
//   windows                  every top-level window of the desktop
//   control FORM NAME        the window of a control of that form's layout
//   drawn FORM NAME          the screen rectangle of a drawn control
//   box                      the open message or error box
//   alive PID                whether that process still runs
//
// FORM is the layout's window name (Form1, Form2, OKRightDlg). The driver
// only reads: every click and key press of a test is real input on the
// display.
#include "forms/WindowLayout.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <windows.h>
// The Win32 headers below need <windows.h> before them.
#include <commctrl.h>
#include <tlhelp32.h>

namespace {

// Builds one JSON text from left to right. Commas come from two flags alone: m_first means nothing
// stands yet inside the bracket just opened, m_afterKey that a key waits for its value. No stack
// of brackets is kept, so callers must pair open and close themselves.
// open('{').key("alive").boolean(true).close('}') gives {"alive":true}: the key follows an opening
// and the value follows a key, so neither gets a comma.
class Json {
public:
    // Appends text without escaping it, so it must already be valid JSON; str quotes its value
    // before it comes through here.
    Json& raw(const std::string& text) {
        separate();
        m_out += text;
        return *this;
    }
    Json& key(const char* name) {
        separate();
        m_out += quoted(name);
        m_out += ':';
        m_afterKey = true;
        return *this;
    }
    Json& str(const std::string& value) { return raw(quoted(value)); }
    Json& num(long long value) { return raw(std::to_string(value)); }
    Json& boolean(bool value) { return raw(value ? "true" : "false"); }
    Json& null() { return raw("null"); }
    // Written as left, top, width and height, not as two corners: the RECT 10, 20, 110, 50 becomes
    // [10,20,100,30].
    Json& rect(const RECT& r) {
        return raw("[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                   std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top) + "]");
    }
    Json& open(char bracket) {
        separate();
        m_out += bracket;
        m_first = true;
        return *this;
    }
    Json& close(char bracket) {
        m_out += bracket;
        // The closed object or list is itself a value of the level around it, so whatever follows
        // needs a comma, even after an empty list.
        m_first = false;
        return *this;
    }
    const std::string& text() const { return m_out; }

private:
    void separate() {
        // A value directly after its key takes no comma. Clearing m_first here as well lets the
        // next key get one.
        if (m_afterKey) {
            m_afterKey = false;
            m_first = false;
            return;
        }
        if (!m_first && !m_out.empty()) {
            m_out += ',';
        }
        m_first = false;
    }
    // Texts arrive here as UTF-8 and pass through unchanged.
    static std::string quoted(const std::string& value) {
        std::string out = "\"";
        for (unsigned char c : value) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += char(c);
            } else if (c < 0x20 || c == 0x7f) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            } else {
                out += char(c);
            }
        }
        return out + "\"";
    }

    std::string m_out;
    bool m_first = true;
    bool m_afterKey = false;
};

// Every text is read as UTF-16, which Wine passes between processes
// unchanged, and handed on as UTF-8. Each message has a time limit, so a
// busy program cannot hang the driver.
LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    // Two seconds at most, less if the system already counts the window's thread as hung. The -1
    // equals LB_ERR and CB_ERR, so callers treat a message that got no answer like one the control
    // refused.
    if (!SendMessageTimeoutW(hwnd, message, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &result)) {
        return -1;
    }
    return LRESULT(result);
}

std::string utf8(const wchar_t* text) {
    // With a length of -1 the terminating null is converted and counted too: "ab" gives 3, an
    // empty text 1 and a failure 0. Hence the test for 1 or less, and the last byte cut off after
    // the conversion.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return std::string();
    }
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], size, nullptr, nullptr);
    out.resize(size_t(size) - 1);
    return out;
}

// A text read by a message that fills a buffer of a length asked first.
std::string textBy(HWND hwnd, UINT lengthMessage, UINT textMessage, WPARAM index) {
    const LRESULT length = send(hwnd, lengthMessage, index, 0);
    if (length <= 0) {
        return std::string();
    }
    std::vector<wchar_t> buffer(size_t(length) + 1, L'\0');
    // WM_GETTEXT expects the buffer's size in characters in wParam, while the list and combo box
    // messages expect the item's index there.
    const WPARAM textParam = textMessage == WM_GETTEXT ? WPARAM(buffer.size()) : index;
    if (send(hwnd, textMessage, textParam, LPARAM(buffer.data())) < 0) {
        return std::string();
    }
    // Ends the text inside the buffer whatever the window wrote, since utf8 reads up to the first
    // null.
    buffer.back() = L'\0';
    return utf8(buffer.data());
}

std::string windowText(HWND hwnd) {
    // Asks by message because GetWindowText does not read the text of a control that belongs to
    // another process.
    return textBy(hwnd, WM_GETTEXTLENGTH, WM_GETTEXT, 0);
}

std::string classOf(HWND hwnd) {
    // Starts as an empty string, so a window destroyed since it was listed yields an empty class
    // name, which matches none of the names compared with it.
    char buffer[256] = "";
    GetClassNameA(hwnd, buffer, sizeof buffer);
    return buffer;
}

// The executable's name of every running process, by process id.
std::map<DWORD, std::string> processNames() {
    std::map<DWORD, std::string> names;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return names;
    }
    PROCESSENTRY32 entry;
    // Process32First fails unless the structure's size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        names[entry.th32ProcessID] = entry.szExeFile;
    }
    CloseHandle(snapshot);
    return names;
}

struct ThreadState {
    HWND focus = nullptr;
    HWND active = nullptr;
};

// GetFocus and GetActiveWindow tell only about the calling thread's input, so the state is asked
// of the thread that owns hwnd. If that fails both handles stay null, and a comparison with a real
// window is false.
ThreadState stateOf(HWND hwnd) {
    GUITHREADINFO info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    ThreadState state;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info)) {
        state.focus = info.hwndFocus;
        state.active = info.hwndActive;
    }
    return state;
}

RECT clientOnScreen(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    // The rectangle is mapped as two points, its corners, and the null target window stands for
    // the screen.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

RECT windowOnScreen(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

BOOL CALLBACK collectWindow(HWND hwnd, LPARAM list) {
    // Serves both enumerations below, which pass the address of their vector as the list
    // parameter. Returning TRUE keeps the enumeration going to its end.
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> topLevels() {
    std::vector<HWND> windows;
    // EnumWindows lists the desktop the calling thread is on, which is why main joins the
    // program's desktop before it answers a query.
    EnumWindows(collectWindow, LPARAM(&windows));
    return windows;
}

std::vector<HWND> descendants(HWND parent) {
    std::vector<HWND> windows;
    // Goes through children of children too, so a control placed inside another control's window
    // is found as well.
    EnumChildWindows(parent, collectWindow, LPARAM(&windows));
    return windows;
}

const forms::WindowLayout* layoutNamed(const std::string& name) {
    for (const forms::WindowLayout* layout :
         {&forms::mainWindowLayout, &forms::progressWindowLayout, &forms::newDirDialogLayout}) {
        if (name == layout->name) {
            return layout;
        }
    }
    return nullptr;
}

// The top-level window of that layout's class, the visible one first.
HWND windowOfLayout(const forms::WindowLayout& layout) {
    // Keeps the first hidden match while the search goes on for a visible one, and is returned
    // only when there is none.
    HWND hidden = nullptr;
    for (HWND hwnd : topLevels()) {
        if (classOf(hwnd) == layout.className) {
            if (IsWindowVisible(hwnd)) {
                return hwnd;
            }
            hidden = hidden ? hidden : hwnd;
        }
    }
    return hidden;
}

// The layout of that name and its window; an empty result, or what is
// missing.
std::string findLayoutAndWindow(const std::string& windowName, const forms::WindowLayout*& layout,
                                HWND& form) {
    // Callers may use layout and form only after an empty result: on an error form is null or
    // untouched, and layout may be null.
    layout = layoutNamed(windowName);
    if (!layout) {
        return "no layout " + windowName;
    }
    form = windowOfLayout(*layout);
    if (!form) {
        return "no window of class " + std::string(layout->className);
    }
    return std::string();
}

void writeWindow(Json& json, HWND hwnd, const std::map<DWORD, std::string>& processes) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    const LONG exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
    json.open('{');
    json.key("hwnd").num(reinterpret_cast<UINT_PTR>(hwnd));
    json.key("class").str(classOf(hwnd));
    json.key("text").str(windowText(hwnd));
    json.key("pid").num(pid);
    const auto process = processes.find(pid);
    // The process list is a snapshot taken before the windows were listed; an id it does not hold
    // gives an empty name.
    json.key("process").str(process != processes.end() ? process->second : std::string());
    json.key("visible").boolean(IsWindowVisible(hwnd));
    json.key("enabled").boolean(IsWindowEnabled(hwnd));
    json.key("iconic").boolean(IsIconic(hwnd));
    json.key("topmost").boolean((exStyle & WS_EX_TOPMOST) != 0);
    json.key("foreground").boolean(GetForegroundWindow() == hwnd);
    json.key("active").boolean(stateOf(hwnd).active == hwnd);
    // The casts to DWORD keep the numbers positive: WS_POPUP is the top bit and would be printed
    // as -2147483648 from a LONG, but is 2147483648 here.
    json.key("style").num(DWORD(style));
    json.key("exstyle").num(DWORD(exStyle));
    json.key("rect").rect(windowOnScreen(hwnd));
    json.key("client").rect(clientOnScreen(hwnd));
    // GetPropA returns null for a window without this property, so such a window reports 0.
    json.key("textHeight").num(reinterpret_cast<INT_PTR>(GetPropA(hwnd, "Zarkel.TextHeight")));
    json.close('}');
}

std::string windows() {
    Json json;
    json.open('{').key("windows").open('[');
    const std::map<DWORD, std::string> processes = processNames();
    for (HWND hwnd : topLevels()) {
        writeWindow(json, hwnd, processes);
    }
    json.close(']');
    json.key("foreground").num(reinterpret_cast<UINT_PTR>(GetForegroundWindow()));
    json.close('}');
    return json.text();
}

std::string error(const std::string& message) {
    Json json;
    json.open('{').key("error").str(message).close('}');
    return json.text();
}

void writeItems(Json& json, HWND hwnd, UINT countMessage, UINT lengthMessage, UINT textMessage) {
    json.key("items").open('[');
    const LRESULT count = send(hwnd, countMessage, 0, 0);
    // A count of -1, from a refusal or a time-out, skips the loop and leaves an empty list.
    for (LRESULT index = 0; index < count; ++index) {
        json.str(textBy(hwnd, lengthMessage, textMessage, WPARAM(index)));
    }
    json.close(']');
}

std::string controlState(const std::string& windowName, const std::string& controlName) {
    const forms::WindowLayout* layout = nullptr;
    HWND form = nullptr;
    const std::string missing = findLayoutAndWindow(windowName, layout, form);
    if (!missing.empty()) {
        return error(missing);
    }
    // Counts the control's place in the layout, because its window's id is 1000 plus that place:
    // the third control has index 2 and is looked up as 1002. Changing the order of a layout
    // therefore changes the ids expected here.
    int index = 0;
    const forms::Control* found = nullptr;
    for (const forms::Control& control : *layout) {
        if (controlName == control.name) {
            found = &control;
            break;
        }
        ++index;
    }
    if (!found) {
        return error("no control " + controlName);
    }
    HWND hwnd = nullptr;
    for (HWND child : descendants(form)) {
        if (GetDlgCtrlID(child) == 1000 + index) {
            hwnd = child;
            break;
        }
    }
    // The control is in the layout, but no window on the form carries its id.
    if (!hwnd) {
        return error("no window for " + controlName);
    }
    const std::string className = classOf(hwnd);
    Json json;
    json.open('{');
    json.key("class").str(className);
    json.key("text").str(windowText(hwnd));
    json.key("visible").boolean(IsWindowVisible(hwnd));
    json.key("enabled").boolean(IsWindowEnabled(hwnd));
    json.key("focused").boolean(stateOf(hwnd).focus == hwnd);
    json.key("style").num(DWORD(GetWindowLongA(hwnd, GWL_STYLE)));
    json.key("rect").rect(windowOnScreen(hwnd));
    if (className == "ListBox") {
        writeItems(json, hwnd, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
        // -1 when no line is selected.
        json.key("selection").num(send(hwnd, LB_GETCURSEL, 0, 0));
        json.key("itemHeight").num(send(hwnd, LB_GETITEMHEIGHT, 0, 0));
        json.key("topIndex").num(send(hwnd, LB_GETTOPINDEX, 0, 0));
        // Where each line is on the screen, for clicks at it.
        json.key("itemRects").open('[');
        const LRESULT count = send(hwnd, LB_GETCOUNT, 0, 0);
        for (LRESULT index = 0; index < count; ++index) {
            RECT item = {0, 0, 0, 0};
            // The answer is in the list's client coordinates, so it is mapped to the screen next.
            // If the message fails, item keeps its zeros and comes out as an empty rectangle at
            // the list's client corner.
            send(hwnd, LB_GETITEMRECT, WPARAM(index), LPARAM(&item));
            MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&item), 2);
            json.rect(item);
        }
        json.close(']');
    } else if (className == "ComboBox") {
        writeItems(json, hwnd, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
        json.key("selection").num(send(hwnd, CB_GETCURSEL, 0, 0));
        json.key("dropped").boolean(send(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0);
    } else if (className == "Edit") {
        DWORD start = 0;
        DWORD end = 0;
        // The two pointers receive full 32-bit positions, whereas the message's return value has
        // only 16 bits for each. Equal positions mean a caret without a selection.
        send(hwnd, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        json.key("selStart").num(start);
        json.key("selEnd").num(end);
    }
    if (found->controlClass == forms::ControlClass::TProgressBar) {
        json.key("position").num(send(hwnd, PBM_GETPOS, 0, 0));
        PBRANGE range = {0, 0};
        send(hwnd, PBM_GETRANGE, FALSE, LPARAM(&range));
        json.key("min").num(range.iLow);
        json.key("max").num(range.iHigh);
    }
    json.close('}');
    return json.text();
}

// A drawn control's rectangle: its scaled bounds plus the scaled offsets of
// its parents, in the form's client area, then on the screen.
std::string drawnRect(const std::string& windowName, const std::string& controlName) {
    const forms::WindowLayout* layout = nullptr;
    HWND form = nullptr;
    const std::string missing = findLayoutAndWindow(windowName, layout, form);
    if (!missing.empty()) {
        return error(missing);
    }
    // The scaling below needs the text height stored on the form as a property; a missing one
    // reads as 0 and is answered with an error.
    const int textHeight = int(reinterpret_cast<INT_PTR>(GetPropA(form, "Zarkel.TextHeight")));
    if (textHeight <= 0) {
        return error("no text height on the form");
    }
    const forms::Control* control = layout->find(controlName.c_str());
    if (!control) {
        return error("no control " + controlName);
    }
    const forms::Bounds own = forms::scaleBounds(control->bounds, textHeight);
    POINT origin = {own.left, own.top};
    // Climbs by parent name until the layout holds no control of that name. With own bounds at 10,
    // 20 sized 30 x 40 and one parent at 5, 7, origin becomes 15, 27; a client area starting at
    // 100, 200 on the screen then gives [115,227,30,40].
    for (const forms::Control* parent = layout->find(control->parent); parent;
         parent = layout->find(parent->parent)) {
        const forms::Bounds offset = forms::scaleBounds(parent->bounds, textHeight);
        origin.x += offset.left;
        origin.y += offset.top;
    }
    ClientToScreen(form, &origin);
    RECT r = {origin.x, origin.y, origin.x + own.width, origin.y + own.height};
    Json json;
    json.open('{').key("rect").rect(r).key("textHeight").num(textHeight).close('}');
    return json.text();
}

std::string box() {
    for (HWND hwnd : topLevels()) {
        const std::string className = classOf(hwnd);
        // Hidden boxes are passed over, and the first visible one of either class is the answer.
        if ((className != "TMessageForm" && className != "TErrorBox") || !IsWindowVisible(hwnd)) {
            continue;
        }
        Json json;
        json.open('{');
        json.key("class").str(className);
        json.key("caption").str(windowText(hwnd));
        json.key("hwnd").num(reinterpret_cast<UINT_PTR>(hwnd));
        HWND message = GetDlgItem(hwnd, 100);
        // The key is written before the choice, so a box without a message control gives null,
        // which a test can tell from an empty text.
        json.key("text");
        if (message) {
            json.str(windowText(message));
        } else {
            json.null();
        }
        HWND icon = GetDlgItem(hwnd, 101);
        // True only for a visible static control that is of the icon type and holds an icon.
        // SS_ICON is one value among the type bits, not a flag, so the style is masked before it
        // is compared.
        json.key("icon").boolean(icon && IsWindowVisible(icon) &&
                                 (GetWindowLongA(icon, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
                                 send(icon, STM_GETICON, 0, 0) != 0);
        HWND ok = GetDlgItem(hwnd, IDOK);
        json.key("ok");
        if (ok) {
            json.rect(windowOnScreen(ok));
        } else {
            json.null();
        }
        json.key("okText").str(ok ? windowText(ok) : std::string());
        json.key("enabled").boolean(IsWindowEnabled(hwnd));
        json.key("foreground").boolean(GetForegroundWindow() == hwnd);
        json.key("rect").rect(windowOnScreen(hwnd));
        json.close('}');
        return json.text();
    }
    return "{\"class\":null}";
}

std::string alive(DWORD pid) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    bool alive = false;
    if (process) {
        // An ended process can still be opened while someone holds a handle to it, so opening it
        // proves nothing. A process handle becomes signalled at exit; a wait of zero that times
        // out therefore means it still runs.
        alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
        CloseHandle(process);
    }
    Json json;
    json.open('{').key("alive").boolean(alive).close('}');
    return json.text();
}

std::string answer(const std::string& line) {
    char verb[32] = "";
    char first[128] = "";
    char second[128] = "";
    // Each width is one less than its buffer, leaving room for the null. An empty line gives a
    // negative count and so an empty command; "control Form1" gives 2 fields and falls through to
    // the error at the end.
    const int fields = std::sscanf(line.c_str(), "%31s %127s %127s", verb, first, second);
    const std::string command = fields > 0 ? verb : "";
    if (command == "windows") {
        return windows();
    }
    if (command == "control" && fields == 3) {
        return controlState(first, second);
    }
    if (command == "drawn" && fields == 3) {
        return drawnRect(first, second);
    }
    if (command == "box") {
        return box();
    }
    if (command == "alive" && fields == 2) {
        return alive(DWORD(std::strtoul(first, nullptr, 10)));
    }
    return error("unknown query: " + line);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        // Join the program's desktop, so that the window list, the active
        // and the foreground window are those the program sees.
        HDESK desktop = OpenDesktopA(argv[1], 0, FALSE, GENERIC_ALL);
        // Must come before this thread has any window or hook, since SetThreadDesktop fails once
        // it has.
        if (!desktop || !SetThreadDesktop(desktop)) {
            std::printf("%s\n", error("cannot join desktop " + std::string(argv[1])).c_str());
            return 1;
        }
    }
    std::printf("{\"ready\":true}\n");
    // Output to a pipe is buffered, so without a flush after each line the test would wait for an
    // answer still held here.
    std::fflush(stdout);
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        if (line == "quit") {
            break;
        }
        std::printf("%s\n", answer(line).c_str());
        std::fflush(stdout);
    }
    return 0;
}
