/*
 * Reads 8-bit text character by character, so that a second byte equal to the wanted one is not
 * taken for it. The walks advance through nextCharPos; a null test skips them for direct byte
 * access.
 */
#include "rtl/Path.h"

namespace rtl {

std::size_t nextCharPos(std::string_view text, std::size_t i, LeadByteTest leadByte) {
    if (leadByte != nullptr && i + 1 < text.size() && leadByte(static_cast<unsigned char>(text[i])))
        return i + 2;
    return i + 1;
}

std::size_t findChar(std::string_view text, char c, std::size_t start, LeadByteTest leadByte) {
    if (leadByte == nullptr)
        return text.find(c, start);
    for (std::size_t i = start; i < text.size(); i = nextCharPos(text, i, leadByte)) {
        if (text[i] == c)
            return i;
    }
    return std::string_view::npos;
}

std::size_t lastCharPos(std::string_view text, LeadByteTest leadByte) {
    if (text.empty())
        return std::string_view::npos;
    if (leadByte == nullptr)
        return text.size() - 1;
    // A second byte looks like any other: only a walk from the front tells
    // where the last character begins.
    std::size_t last = 0;
    // For the bytes 95 5C, with 95 a lead byte, the walk jumps from 0 to 2 and last stays 0.
    for (std::size_t i = 0; i < text.size(); i = nextCharPos(text, i, leadByte))
        last = i;
    return last;
}

bool endsWithChar(std::string_view text, char c, LeadByteTest leadByte) {
    // Comparing the last byte first spares the walk from the front unless that byte matches.
    return !text.empty() && text.back() == c && lastCharPos(text, leadByte) == text.size() - 1;
}

bool endsWithPathDelim(std::string_view path) {
    return endsWithChar(path, PathDelim, isAnsiLeadByte);
}

} // namespace rtl
