#pragma once
// The custom properties of a game room: the mode, the map and the saved-game flag written by its
// creator, and the match start time written by its master client. Values written by other
// programs may use any numeric kind (or decimal text), so readers go through the decimal text of
// whatever is stored.
#include <cstdint>
#include <optional>
#include <string>

#include "netservice/Value.h"

namespace game::RoomProperties {

inline constexpr const char* kStartTime = "st";
inline constexpr const char* kMode = "md";
inline constexpr const char* kMap = "mp";
inline constexpr const char* kSavedGame = "sv";

// Locale-free text that reads back to exactly the same number on every client.
std::string StartTimeText(double networkTime);
std::optional<double> StartTime(const netservice::PropertyMap& properties);

// The stored value as decimal text: numbers in their decimal form, text as it is; none for
// other kinds (vectors, byte arrays).
std::optional<std::string> DecimalText(const netservice::Value& value);
// A whole number in the range of the type, from the key's decimal text; none when the key is
// missing or holds anything else.
std::optional<std::uint8_t> ReadByte(const netservice::PropertyMap& properties, const char* key);
std::optional<std::int32_t> ReadInt(const netservice::PropertyMap& properties, const char* key);

}  // namespace game::RoomProperties
