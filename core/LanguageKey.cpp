/*
 * Maps languages to two-letter codes and back; matching is exact, so "EN" or "en-US" gives no
 * language.
 */
#include "core/LanguageKey.h"

namespace game {

std::optional<LanguageKey> LanguageFromCode(std::string_view code) {
    if (code == "en") return LanguageKey::English;
    if (code == "ru") return LanguageKey::Russian;
    return std::nullopt;
}

const char* LanguageCode(LanguageKey key) {
    return key == LanguageKey::Russian ? "ru" : "en";
}

}  // namespace game
