// The rows of the GoogleTest tables are named by a tag: the tag is the
// case's name (CaseName, given to INSTANTIATE_TEST_SUITE_P) and what a
// failure prints for the row (NamedCase, the rows' base).
#pragma once

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace testing_support {

// A table row whose first field is its tag: Row{"tag", ...}.
struct NamedCase {
    const char* tag;
};

inline std::ostream& operator<<(std::ostream& out, const NamedCase& c) {
    return out << c.tag;
}

// Names each case of a table by its row's tag, with every character that
// may not stand in a test's name ("bare letter") made a '_'.
struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return identifier(info.param.tag);
    }

    static std::string identifier(std::string name) {
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    }
};

} // namespace testing_support
