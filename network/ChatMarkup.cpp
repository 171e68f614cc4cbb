/*
 * Builds the chat's rich text, counting length in decoded characters rather than bytes.
 */
#include "network/ChatMarkup.h"

#include <cstdio>

#include "engine/ui/Utf8.h"

namespace game::ChatMarkup {

namespace {
// A name is shown whole; only a runaway one is cut.
constexpr size_t kLongestName = 64;
}  // namespace

std::string HexRGB(const engine::Color& color) {
    engine::Color32 c(color);
    // Three 8-bit channels print as two digits each, so six digits and the terminator fit; white
    // gives FFFFFF.
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

std::string ColoredName(std::string_view name, const engine::Color& color) {
    return "<b><color=#" + HexRGB(color) + ">" + PlainText(name, kLongestName) + "</color></b>";
}

std::string Cut(std::string_view text, size_t maxCharacters) {
    // Decoding first keeps the cut from falling inside a multi-byte character.
    std::u32string characters = engine::Utf8::Decode(text);
    if (characters.size() > maxCharacters) characters.resize(maxCharacters);
    return engine::Utf8::Encode(characters);
}

std::string PlainText(std::string_view text, size_t maxCharacters) {
    std::u32string characters = engine::Utf8::Decode(text);
    if (characters.size() > maxCharacters) characters.resize(maxCharacters);
    // Each bracket is replaced by exactly one character, so the limit applied above still holds.
    for (char32_t& c : characters) {
        if (c == U'<') c = U'\u2039';
        if (c == U'>') c = U'\u203A';
    }
    return engine::Utf8::Encode(characters);
}

}  // namespace game::ChatMarkup
