#pragma once
// Cleaning of texts that one client shows to others: nicknames and room names.

#include <cstddef>
#include <string>
#include <string_view>

namespace netservice {

inline constexpr size_t kMaxNicknameLength = 24;  // characters
inline constexpr size_t kMaxRoomNameLength = 64;  // characters

// Drops control characters (C0, DEL, C1) and invalid UTF-8, trims blanks at both ends and keeps
// at most maxChars characters, never splitting one.
std::string CleanText(std::string_view text, size_t maxChars);

inline std::string CleanNickname(std::string_view text) {
    return CleanText(text, kMaxNicknameLength);
}

}  // namespace netservice
