#include "chooser/PathRules.h"

namespace chooser {

namespace {

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Windows accepts '/' beside '\' in the paths it is given. c is a character
// of its own, never the second byte of a double-byte one.
bool isDelim(char c, const PathRules& rules) {
    return c == rules.delim || (rules.driveLetters && c == '/');
}

std::size_t nextChar(std::string_view text, std::size_t i, const PathRules& rules) {
    return rtl::nextCharPos(text, i, rules.leadByte);
}

// Whether the last character of text is a separator.
bool endsInDelim(std::string_view text, const PathRules& rules) {
    return !text.empty() && isDelim(text.back(), rules) &&
           rtl::lastCharPos(text, rules.leadByte) == text.size() - 1;
}

// Whether a character of text begins at i (or i is its end).
bool isCharStart(std::string_view text, std::size_t i, const PathRules& rules) {
    if (rules.leadByte == nullptr)
        return true;
    std::size_t at = 0;
    while (at < i)
        at = nextChar(text, at, rules);
    return at == i;
}

// Character by character: single bytes as the rules compare them, the two
// bytes of a double-byte character exactly (its second byte may look like
// a letter or a separator and is neither).
bool sameName(std::string_view a, std::string_view b, const PathRules& rules) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t next = nextChar(a, i, rules);
        if (next - i == 2) {
            if (a.substr(i, 2) != b.substr(i, 2))
                return false;
        } else {
            const bool same =
                rules.driveLetters
                    ? upper(a[i]) == upper(b[i]) || (isDelim(a[i], rules) && isDelim(b[i], rules))
                    : a[i] == b[i];
            if (!same)
                return false;
        }
        i = next;
    }
    return true;
}

} // namespace

std::string_view rootOf(std::string_view path, const PathRules& rules) {
    if (!rules.driveLetters)
        return !path.empty() && path[0] == rules.delim ? path.substr(0, 1) : std::string_view();
    if (path.size() >= 3 && isLetter(path[0]) && path[1] == ':' && isDelim(path[2], rules))
        return path.substr(0, 3);
    // \\server\share\ : the root of a network path.
    if (path.size() >= 2 && isDelim(path[0], rules) && isDelim(path[1], rules)) {
        std::size_t i = 2;
        int parts = 0;
        while (i < path.size() && parts < 2) {
            const std::size_t start = i;
            while (i < path.size() && !isDelim(path[i], rules))
                i = nextChar(path, i, rules);
            if (i == start)
                return {};
            ++parts;
            if (i < path.size())
                ++i;
        }
        return parts == 2 ? path.substr(0, i) : std::string_view();
    }
    return {};
}

std::string childPath(std::string_view dir, std::string_view name, const PathRules& rules) {
    std::string path(dir);
    if (!path.empty() && !endsInDelim(path, rules))
        path += rules.delim;
    path += name;
    return path;
}

bool isOnPath(std::string_view path, std::string_view dir, const PathRules& rules) {
    if (dir.empty() || dir.size() > path.size() ||
        !sameName(path.substr(0, dir.size()), dir, rules) || !isCharStart(path, dir.size(), rules))
        return false;
    return path.size() == dir.size() || endsInDelim(dir, rules) || isDelim(path[dir.size()], rules);
}

char driveLetterOf(std::string_view path, const PathRules& rules) {
    if (!rules.driveLetters || path.size() < 2 || !isLetter(path[0]) || path[1] != ':')
        return '\0';
    return upper(path[0]);
}

} // namespace chooser
