/*
 * Turns room properties of mixed kinds into typed numbers by way of text: DecimalText renders
 * whatever is stored, and the readers then parse that text strictly. An integer and a string that
 * spell the same number therefore give the same result. A missing key, an unsuitable kind and
 * unparsable text come back alike, as an empty optional.
 */
#include "match/RoomProperties.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/json/Json.h"

namespace game::RoomProperties {

namespace {

const netservice::Value* Find(const netservice::PropertyMap& properties, const char* key) {
    auto it = properties.find(key);
    return it == properties.end() ? nullptr : &it->second;
}

template <class T>
std::optional<T> ReadWhole(const netservice::PropertyMap& properties, const char* key) {
    const netservice::Value* value = Find(properties, key);
    if (!value) return std::nullopt;
    std::optional<std::string> text = DecimalText(*value);
    if (!text) return std::nullopt;
    // The number is parsed as a long long first so that one outside T is recognised and refused,
    // not wrapped: read as a byte, "300" parses to 300 and fails the range check instead of
    // turning into 44.
    long long parsed = 0;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, parsed);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "12x" and "3.5"; empty text fails through the error code.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    if (parsed < std::numeric_limits<T>::min() || parsed > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(parsed);
}

}  // namespace

std::string StartTimeText(double networkTime) {
    return engine::Json::FormatDecimal(networkTime);
}

std::optional<double> StartTime(const netservice::PropertyMap& properties) {
    const netservice::Value* value = Find(properties, kStartTime);
    if (!value) return std::nullopt;
    std::optional<std::string> text = DecimalText(*value);
    if (!text) return std::nullopt;
    std::optional<double> time = engine::Json::ParseDecimal(*text);
    if (!time || !std::isfinite(*time)) return std::nullopt;
    return time;
}

std::optional<std::string> DecimalText(const netservice::Value& value) {
    return std::visit(
        [](const auto& v) -> std::optional<std::string> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, bool>) {
                return std::string(v ? "1" : "0");
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                return engine::Json::FormatDecimal(v);
            } else if constexpr (std::is_integral_v<T>) {
                return std::to_string(static_cast<long long>(v));
            } else {
                return std::nullopt;
            }
        },
        value);
}

std::optional<std::uint8_t> ReadByte(const netservice::PropertyMap& properties, const char* key) {
    return ReadWhole<std::uint8_t>(properties, key);
}

std::optional<std::int32_t> ReadInt(const netservice::PropertyMap& properties, const char* key) {
    return ReadWhole<std::int32_t>(properties, key);
}

}  // namespace game::RoomProperties
