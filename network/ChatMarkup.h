#pragma once
// The chat's rich-text pieces: a player's name in bold in the colour of their side, and what a
// player typed made safe to show (no markup of its own, no longer than a chat line holds).
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace game::ChatMarkup {

// "<b><color=#RRGGBB>" + name + "</color></b>", the name itself made safe.
std::string ColoredName(std::string_view name, const engine::Color& color);
// "RRGGBB": the colour's 8-bit red, green and blue as upper-case hexadecimal.
std::string HexRGB(const engine::Color& color);
// Markup brackets become look-alike angle quotes, so another player's text cannot restyle the
// chat; at most `maxCharacters` characters are kept.
std::string PlainText(std::string_view text, size_t maxCharacters);
// The first `maxCharacters` characters (not bytes) of the text.
std::string Cut(std::string_view text, size_t maxCharacters);

}  // namespace game::ChatMarkup
