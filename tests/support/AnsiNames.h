// Windows: directories whose names hold characters the system's ANSI code
// page lacks, each made beside the directory its best fit would name (the
// form the system's own 8-bit calls would give it: a＼b as a\b), and whether
// an 8-bit path designates a directory, and which.
#pragma once

#ifdef _WIN32

#include "NamedCase.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace testing_support {

struct LackedName : NamedCase {
    // The directory's name, UTF-16.
    const wchar_t* name;
};

// Best fits that name another directory: the fullwidth backslash and the
// division slash a path one level deeper, the two fullwidth full stops the
// parent, the letters with strokes and accents plain ones in most code
// pages, the yen sign (in code page 932) a backslash.
inline const LackedName kLackedNames[] = {
    {{"fullwidth backslash"}, L"a\uFF3Cb"},
    {{"division slash"}, L"x\u2215y"},
    {{"fullwidth full stops"}, L"\uFF0E\uFF0E"},
    {{"letters with stroke and acute"}, L"\u0141\u00F3d\u017A"},
    {{"yen sign"}, L"c\u00A5d"},
};

// text in the ANSI code page as the system's 8-bit calls write it, best fits
// included.
inline std::string bestFit(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

inline std::wstring wideOf(const std::string& ansi) {
    const int size = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), nullptr, 0);
    std::wstring out(std::size_t(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), out.data(), size);
    return out;
}

// The long form of the directory a UTF-16 path designates; empty when it
// designates none.
inline std::wstring designatedDirectory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return std::wstring();
    std::wstring full(32768, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr);
    full.resize(length);
    std::wstring longPath(32768, L'\0');
    const DWORD longLength =
        GetLongPathNameW(full.c_str(), longPath.data(), DWORD(longPath.size()));
    longPath.resize(longLength);
    return longLength > 0 ? longPath : full;
}

// The directory the 8-bit path designates (designatedDirectory).
inline std::wstring designatedDirectory(const std::string& ansiPath) {
    return designatedDirectory(wideOf(ansiPath));
}

// Makes the directory its best fit names, and each directory on the way to
// it, in dir (UTF-16), so that a best fit that names a directory finds one.
inline void makeBestFitDecoy(const std::wstring& dir, const wchar_t* name) {
    std::string path = bestFit(dir);
    const std::string fit = bestFit(name);
    std::size_t start = 0;
    while (start <= fit.size()) {
        const std::size_t end = fit.find_first_of("\\/", start);
        const std::string part = fit.substr(start, end == std::string::npos ? end : end - start);
        path += "\\" + part;
        CreateDirectoryA(path.c_str(), nullptr);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

// A test of one row of kLackedNames: its directory made, beside its best
// fit's, in a temporary directory that is the current one.
class InLackedName : public testing::TestWithParam<LackedName> {
protected:
    void SetUp() override {
        m_root = wideOf(m_temp.str());
        m_made = m_root + L"\\" + GetParam().name;
        ASSERT_TRUE(CreateDirectoryW(m_made.c_str(), nullptr));
        makeBestFitDecoy(m_root, GetParam().name);
    }

    TempDir m_temp;
    // The temporary directory, and the row's directory in it, UTF-16.
    std::wstring m_root;
    std::wstring m_made;
};

} // namespace testing_support

#endif
