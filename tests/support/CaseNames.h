#pragma once
// Readable names for parameterised cases: ctest lists "Kinds/Suite.Test/AFreeProp" rather than
// the bytes of the case.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// "a free prop, on a copy" -> "AFreePropOnACopy": letters and digits only, each word capitalised.
inline std::string CaseName(std::string_view text) {
    std::string name;
    bool wordStart = true;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(c)) : ch;
        wordStart = false;
    }
    return name.empty() ? "Unnamed" : name;
}

// Names a case after its `what` text.
template <class Case>
std::string NamedByWhat(const ::testing::TestParamInfo<Case>& info) {
    return CaseName(info.param.what);
}

}  // namespace testsupport
