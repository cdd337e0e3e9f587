// wine_probe: times Zarkel.exe and its yardsticks from inside the Wine
// session they run in (scripts/bench_wine.py drives it). It reads one
// command a line from standard input and answers each with one line,
// "ok ..." or "error ...", so one probe serves a whole benchmark:
//
//   startup EXE DIR           starts EXE in DIR, waits for its first visible
//                             top-level window, ends the process and waits
//                             for it: "ok MAPPED_MS"
//   launch EXE DIR            starts Zarkel.exe in DIR and keeps it until
//                             quit: "ok MAPPED_MS"
//   open last|up              opens the directory list's last line (the one
//                             subfolder of a folder that holds one) or the
//                             open directory's parent line by Enter on it:
//                             "ok MS LINES", the time until the list has
//                             been rebuilt around it
//   batch NAME FROM TO        types NAME, FROM and TO into the main window,
//                             clicks "Start!" and waits for the "Done!" box:
//                             "ok MS" from the release of the button to the
//                             box on the screen; then presses its OK
//   run DIR EXE ARGS...       runs EXE in DIR to its end: "ok " and the first
//                             line it printed
//   rmdirs DIR NAME FROM TO   removes DIR\NAME<i> for each number: "ok"
//   quit                      closes the launched program and waits for it
//
// Every wait has a bound. A window is waited for by looking every
// millisecond; the batch is looked at only near its end, which its pacing
// fixes, so that the looking adds as little as it can to the run.
#include "forms/WindowLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

namespace {

constexpr DWORD kWindowBound = 60000;
constexpr DWORD kBatchBound = 600000;

double nowMs() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) * 1000.0 / frequency;
}

struct Search {
    DWORD pid;
    const char* className; // nullptr: any
    const char* boxText;   // nullptr: no box wanted
    HWND found;
};

std::string classOf(HWND window) {
    char name[128] = "";
    GetClassNameA(window, name, sizeof(name));
    return name;
}

std::string textOf(HWND window) {
    char text[512] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

BOOL CALLBACK matchWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search->pid || !IsWindowVisible(window)) {
        return TRUE;
    }
    if (search->className && classOf(window) != search->className) {
        return TRUE;
    }
    if (search->boxText) {
        HWND text = GetDlgItem(window, 100);
        if (!text || textOf(text) != search->boxText) {
            return TRUE;
        }
    }
    search->found = window;
    return FALSE;
}

HWND findWindow(DWORD pid, const char* className, const char* boxText = nullptr) {
    Search search = {pid, className, boxText, nullptr};
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Looks every millisecond until the window shows or the bound has passed.
HWND waitForWindow(DWORD pid, const char* className, const char* boxText, DWORD bound) {
    const double start = nowMs();
    for (;;) {
        if (HWND window = findWindow(pid, className, boxText)) {
            return window;
        }
        if (nowMs() - start > bound) {
            return nullptr;
        }
        Sleep(1);
    }
}

bool start(const std::string& exe, const std::string& dir, PROCESS_INFORMATION& process,
           HANDLE output = nullptr, const std::string& arguments = "") {
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    if (output) {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    std::string commandLine = "\"" + exe + "\"" + arguments;
    return CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, output != nullptr, 0,
                          nullptr, dir.c_str(), &startup, &process) != FALSE;
}

void closeProcess(PROCESS_INFORMATION& process) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    process = {};
}

std::string startup(const std::string& exe, const std::string& dir) {
    PROCESS_INFORMATION process = {};
    const double t0 = nowMs();
    if (!start(exe, dir, process)) {
        return "error cannot start " + exe;
    }
    HWND window = waitForWindow(process.dwProcessId, nullptr, nullptr, kWindowBound);
    const double mapped = nowMs();
    if (!window) {
        TerminateProcess(process.hProcess, 1);
        closeProcess(process);
        return "error no window";
    }
    // Ended, not closed: without a window manager Wine waits 2 s for every
    // window a program hides to be withdrawn, which the next start-up would
    // wait for.
    TerminateProcess(process.hProcess, 0);
    const DWORD waited = WaitForSingleObject(process.hProcess, kWindowBound);
    closeProcess(process);
    if (waited != WAIT_OBJECT_0) {
        return "error did not end";
    }
    char answer[64];
    std::snprintf(answer, sizeof(answer), "ok %.2f", mapped - t0);
    return answer;
}

// The launched Zarkel.exe.
PROCESS_INFORMATION g_zarkel = {};
HWND g_form = nullptr;

HWND controlOf(const forms::WindowLayout& layout, const char* name) {
    int index = 0;
    for (const forms::Control& control : layout) {
        if (std::strcmp(control.name, name) == 0) {
            return GetDlgItem(g_form, 1000 + index);
        }
        ++index;
    }
    return nullptr;
}

std::string launch(const std::string& exe, const std::string& dir) {
    const double t0 = nowMs();
    if (!start(exe, dir, g_zarkel)) {
        return "error cannot start " + exe;
    }
    g_form = waitForWindow(g_zarkel.dwProcessId, forms::mainWindowLayout.className, nullptr,
                           kWindowBound);
    if (!g_form) {
        return "error no main window";
    }
    char answer[64];
    std::snprintf(answer, sizeof(answer), "ok %.2f", nowMs() - t0);
    return answer;
}

LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kBatchBound, &result)) {
        return -1;
    }
    return LRESULT(result);
}

std::string open(const std::string& which) {
    HWND list = controlOf(forms::mainWindowLayout, "DirectoryListBox1");
    if (!list) {
        return "error no directory list";
    }
    const LRESULT count = send(list, LB_GETCOUNT, 0, 0);
    const LRESULT current = send(list, LB_GETCURSEL, 0, 0);
    const LRESULT row = which == "last" ? count - 1 : current - 1;
    if (row < 0 || row >= count) {
        return "error no such line";
    }
    send(list, LB_SETCURSEL, WPARAM(row), 0);
    // Enter on the highlighted line opens it inside this call.
    const double t0 = nowMs();
    send(list, WM_KEYDOWN, VK_RETURN, 0x001c0001);
    const double t1 = nowMs();
    send(list, WM_KEYUP, VK_RETURN, 0xc01c0001);
    char answer[64];
    std::snprintf(answer, sizeof(answer), "ok %.3f %ld", t1 - t0,
                  long(send(list, LB_GETCOUNT, 0, 0)));
    return answer;
}

POINT centreOf(const forms::Control& control, int textHeight) {
    const forms::Bounds own = forms::scaleBounds(control.bounds, textHeight);
    POINT point = {own.left + own.width / 2, own.top + own.height / 2};
    for (const forms::Control* parent = forms::mainWindowLayout.find(control.parent); parent;
         parent = forms::mainWindowLayout.find(parent->parent)) {
        const forms::Bounds offset = forms::scaleBounds(parent->bounds, textHeight);
        point.x += offset.left;
        point.y += offset.top;
    }
    return point;
}

std::string batch(const std::string& name, long from, long to) {
    const int textHeight = int(reinterpret_cast<INT_PTR>(GetPropA(g_form, "Zarkel.TextHeight")));
    const forms::Control* button = forms::mainWindowLayout.find("SpeedButton2");
    if (textHeight <= 0 || !button) {
        return "error no Start! button";
    }
    const struct {
        const char* control;
        std::string text;
    } fields[] = {{"Edit1", name}, {"Edit2", std::to_string(from)}, {"Edit3", std::to_string(to)}};
    for (const auto& field : fields) {
        HWND edit = controlOf(forms::mainWindowLayout, field.control);
        if (!edit) {
            return "error no field";
        }
        send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(field.text.c_str()));
    }
    const POINT at = centreOf(*button, textHeight);
    PostMessageA(g_form, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    // Pressed: a message sent now is answered only once the press has been
    // handled.
    send(g_form, WM_NULL, 0, 0);
    const double t0 = nowMs();
    PostMessageA(g_form, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    // Not before the pacing's floor, less a margin.
    const double floor = 1000.0 + 8.0 * double(to - from + 1) - 100.0;
    while (nowMs() - t0 < floor) {
        Sleep(DWORD(std::max(1.0, std::min(50.0, floor - (nowMs() - t0)))));
    }
    HWND box = waitForWindow(g_zarkel.dwProcessId, nullptr, "Done!", kBatchBound);
    const double t1 = nowMs();
    if (!box) {
        return "error no Done! box";
    }
    HWND ok = FindWindowExA(box, nullptr, "Button", nullptr);
    PostMessageA(ok, BM_CLICK, 0, 0);
    const double closing = nowMs();
    while (IsWindow(box) && nowMs() - closing < kWindowBound) {
        Sleep(1);
    }
    char answer[64];
    std::snprintf(answer, sizeof(answer), "ok %.2f", t1 - t0);
    return answer;
}

std::string run(const std::string& dir, const std::string& exe, const std::string& arguments) {
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        return "error no pipe";
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    PROCESS_INFORMATION process = {};
    const bool started = start(exe, dir, process, writeEnd, arguments);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return "error cannot start " + exe;
    }
    std::string output;
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
        output.append(buffer, got);
    }
    CloseHandle(readEnd);
    WaitForSingleObject(process.hProcess, kBatchBound);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    closeProcess(process);
    const std::size_t end = output.find_first_of("\r\n");
    output = output.substr(0, end);
    return code == 0 ? "ok " + output : "error " + exe + " ended with " + std::to_string(code);
}

std::string rmdirs(const std::string& dir, const std::string& name, long from, long to) {
    for (long i = from; i <= to; ++i) {
        RemoveDirectoryA((dir + "\\" + name + std::to_string(i)).c_str());
    }
    return "ok";
}

std::string quit() {
    if (!g_zarkel.hProcess) {
        return "ok";
    }
    PostMessageA(g_form, WM_CLOSE, 0, 0);
    const DWORD waited = WaitForSingleObject(g_zarkel.hProcess, kWindowBound);
    if (waited != WAIT_OBJECT_0) {
        TerminateProcess(g_zarkel.hProcess, 1);
    }
    closeProcess(g_zarkel);
    g_form = nullptr;
    return waited == WAIT_OBJECT_0 ? "ok" : "error did not end";
}

std::string answer(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    if (command == "startup" && words.size() == 2) {
        return startup(words[0], words[1]);
    }
    if (command == "launch" && words.size() == 2) {
        return launch(words[0], words[1]);
    }
    if (command == "open" && words.size() == 1 && g_form) {
        return open(words[0]);
    }
    if (command == "batch" && words.size() == 3 && g_form) {
        return batch(words[0], std::strtol(words[1].c_str(), nullptr, 10),
                     std::strtol(words[2].c_str(), nullptr, 10));
    }
    if (command == "run" && words.size() >= 2) {
        std::string arguments;
        for (std::size_t i = 2; i < words.size(); ++i) {
            arguments += " " + words[i];
        }
        return run(words[0], words[1], arguments);
    }
    if (command == "rmdirs" && words.size() == 4) {
        return rmdirs(words[0], words[1], std::strtol(words[2].c_str(), nullptr, 10),
                      std::strtol(words[3].c_str(), nullptr, 10));
    }
    if (command == "quit") {
        return quit();
    }
    return "error cannot read: " + line;
}

} // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        std::cout << answer(line) << std::endl;
    }
    quit();
    return 0;
}
