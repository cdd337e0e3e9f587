#include "rtl/DeviceNames.h"

namespace rtl {

namespace {

bool isSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

char16_t upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

bool equalsUpper(std::u16string_view text, std::u16string_view name) {
    if (text.size() != name.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (upper(text[i]) != name[i])
            return false;
    }
    return true;
}

// The digits of COM and LPT ports: 1 to 9 and the superscripts 1, 2, 3 of
// Latin-1.
bool isPortDigit(char16_t c) {
    return (c >= u'1' && c <= u'9') || c == u'\u00B9' || c == u'\u00B2' || c == u'\u00B3';
}

} // namespace

bool isWindowsDeviceName(std::u16string_view path) {
    // What is left of the name once Windows has dropped the separators,
    // dots, spaces and colons at its end.
    std::size_t end = path.size();
    while (end > 0 && (isSeparator(path[end - 1]) || path[end - 1] == u'.' ||
                       path[end - 1] == u' ' || path[end - 1] == u':'))
        --end;
    // The last component begins after a separator, or after a colon that
    // does not stand just before the extension ("NUL:.txt").
    std::size_t start = end;
    while (start > 0 && !isSeparator(path[start - 1]) &&
           !(path[start - 1] == u':' && (start >= end || path[start] != u'.')))
        --start;
    std::u16string_view name = path.substr(start, end - start);
    // The extension does not count, nor spaces and a colon before it.
    name = name.substr(0, name.find(u'.'));
    while (!name.empty() && (name.back() == u' ' || name.back() == u':'))
        name.remove_suffix(1);

    if (name.size() == 3) {
        return equalsUpper(name, u"CON") || equalsUpper(name, u"PRN") ||
               equalsUpper(name, u"AUX") || equalsUpper(name, u"NUL");
    }
    if (name.size() == 4 && isPortDigit(name[3])) {
        const std::u16string_view port = name.substr(0, 3);
        return equalsUpper(port, u"COM") || equalsUpper(port, u"LPT");
    }
    return false;
}

} // namespace rtl
