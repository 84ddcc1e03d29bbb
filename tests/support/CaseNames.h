#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace bf::test {

// A test name for one row of a table of cases, from the row's description: the words in
// upper camel case ("right by half the travel" gives "RightByHalfTheTravel"). Anything but
// letters and digits separates words, so any description gives a name the test runner takes.
inline std::string CaseName(std::string_view what) {
    std::string out;
    bool newWord = true;
    for (char ch : what) {
        auto c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c)) {
            newWord = true;
            continue;
        }
        out += newWord ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
        newWord = false;
    }
    return out.empty() ? "Unnamed" : out;
}

// The name generator for INSTANTIATE_TEST_SUITE_P over cases with a `what` description.
struct NameFromWhat {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return CaseName(info.param.what);
    }
};

}  // namespace bf::test
