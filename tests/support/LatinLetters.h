#pragma once
// Whether a text a Russian player reads still holds an English letter.
#include <string_view>

namespace testsupport {

inline bool HasLatinLetter(std::string_view text) {
    for (unsigned char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

}  // namespace testsupport
