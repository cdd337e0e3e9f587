#include "win32/WindowText.h"

#include <vector>

namespace zarkel {

std::string windowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::vector<char> text(std::size_t(length) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), length + 1);
    return std::string(text.data(), std::size_t(copied > 0 ? copied : 0));
}

} // namespace zarkel
