// Names the system gives as UTF-16, written in the system's ANSI code page
// for the program's 8-bit calls.
//
// The system's own 8-bit calls (FindFirstFileA, GetCurrentDirectoryA) write
// a character the code page lacks as its "best fit", a character that only
// looks like it: a folder named a＼b (a fullwidth backslash) comes out as
// a\b, Łódź as Lodz in code page 1252, ．． as "..", and ¥ as the
// backslash's byte in code page 932. Such a name designates another
// directory, or none, or a path with one more level, and opening or making
// directories under it would go there. The program therefore reads the
// names as UTF-16 and writes them exactly or not at all: a character the
// code page lacks becomes '?', which no name may hold, so that a name with
// one never designates any directory.
#pragma once

#include <string>
#include <windows.h>

namespace rtl {

// name (length wide characters) in the ANSI code page; exact is set to
// whether every character was written as itself, otherwise those that could
// not be are '?'.
inline std::string ansiName(const wchar_t* name, int length, bool& exact) {
    exact = true;
    if (length <= 0)
        return std::string();
    // UTF-8 (Windows 10's "use Unicode UTF-8" setting) writes every
    // character, and takes neither the flag nor the question.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* const askUsedDefault = utf8 ? nullptr : &usedDefault;
    const int size =
        WideCharToMultiByte(CP_ACP, flags, name, length, nullptr, 0, nullptr, askUsedDefault);
    if (size <= 0) {
        exact = false;
        return std::string();
    }
    std::string text(std::size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, flags, name, length, text.data(), size, nullptr, askUsedDefault);
    exact = usedDefault == FALSE;
    return text;
}

// name in the ANSI code page where it is written exactly; otherwise the
// short form shortForm() gives (a std::wstring, asked for only then) where
// the system keeps one and it is written exactly; otherwise name with its
// '?', which designates nothing.
template <typename ShortForm>
std::string ansiNameOrShortForm(const wchar_t* name, int length, ShortForm shortForm) {
    bool exact = false;
    std::string written = ansiName(name, length, exact);
    if (exact)
        return written;
    const std::wstring shortName = shortForm();
    bool shortExact = false;
    std::string shortWritten = ansiName(shortName.data(), int(shortName.size()), shortExact);
    return !shortName.empty() && shortExact ? shortWritten : written;
}

// The UTF-16 form of an 8-bit name in the ANSI code page, which the system's
// 8-bit calls would take.
inline std::wstring wideName(const std::string& name) {
    if (name.empty())
        return std::wstring();
    const int size = MultiByteToWideChar(CP_ACP, 0, name.data(), int(name.size()), nullptr, 0);
    std::wstring wide(std::size_t(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_ACP, 0, name.data(), int(name.size()), wide.data(), size);
    return wide;
}

} // namespace rtl
