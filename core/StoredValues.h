#pragma once
// Reading an integer setting that may hold something the game never wrote there: text from an
// older version, a damaged file. Such a value is reported, removed, and read as the default;
// every other setting is left as it is.
#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace game {

// The integer under `key`; `fallback` when it is absent or holds no whole number. Text that
// spells a whole number is taken (and stored back as a number).
int ReadStoredInt(engine::KeyValueStore& store, std::string_view key, int fallback = 0);

}  // namespace game
