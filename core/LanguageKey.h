#pragma once
// The languages the interface texts are written in.
#include <optional>
#include <string_view>

#include "engine/core/Enums.h"

namespace game {

TR_ENUM(LanguageKey, int, English = 0, Russian = 1)

// "en" or "ru" (the --language option and the summary); nothing for any other code.
std::optional<LanguageKey> LanguageFromCode(std::string_view code);
const char* LanguageCode(LanguageKey key);

}  // namespace game
