/*
 * Reads an integer setting whatever kind of value its key holds, and mends the store on the way: a
 * whole float or numeric text is rewritten as an integer, so the next read takes the short Int
 * path.
 */
#include "core/StoredValues.h"

#include <charconv>
#include <cmath>
#include <climits>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace game {

namespace {
using Kind = engine::KeyValueStore::Kind;

// The parse must use up the whole text and fit an int: "12" and "-3" pass, while "12a", " 12" and
// "99999999999" fail.
bool ParseWhole(std::string_view text, int& value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && !text.empty();
}
}  // namespace

int ReadStoredInt(engine::KeyValueStore& store, std::string_view key, int fallback) {
    std::string shown;
    switch (store.KindOf(key)) {
        case Kind::None:
            return fallback;
        case Kind::Int:
            return store.GetInt(key, fallback);
        case Kind::Float: {
            float f = store.GetFloat(key);
            // 3.0 is stored back as 3; 3.5, NaN and infinity go on to the report below.
            if (std::isfinite(f) && std::trunc(f) == f && f >= INT_MIN && f <= INT_MAX) {
                store.SetInt(key, static_cast<int>(f));
                return static_cast<int>(f);
            }
            shown = engine::detail::ToText(f);
            break;
        }
        case Kind::String: {
            std::string text = store.GetString(key);
            int value = 0;
            if (ParseWhole(text, value)) {
                store.SetInt(key, value);
                return value;
            }
            shown = "\"" + text + "\"";
            break;
        }
    }
    engine::Log::Error(engine::Format(
        "Storage: \"{0}\" holds {1}, which is no whole number; it is removed and reads as {2}",
        key, shown, fallback));
    // Deleting, not storing the fallback, leaves the key absent, which StorageController::Start
    // relies on.
    store.DeleteKey(key);
    return fallback;
}

}  // namespace game
