/*
 * Both directions visit the held value and choose a branch by its type at compile time; a type
 * without a branch of its own passes through unchanged. Vec4 and Quat share one wire type, so the
 * wire value alone cannot say which was sent. The list form of FromNet settles that from the
 * parameter type names and hands the single-value form a flag for each argument.
 */
#include "engine/net/NetValues.h"

namespace engine {

netservice::Value ToNet(const Value& value) {
    return std::visit(
        [](const auto& v) -> netservice::Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Vec2>) {
                return netservice::Vec2{v.x, v.y};
            } else if constexpr (std::is_same_v<T, Vec3>) {
                return netservice::Vec3{v.x, v.y, v.z};
            } else if constexpr (std::is_same_v<T, Vec4> || std::is_same_v<T, Quat>) {
                return netservice::Vec4{v.x, v.y, v.z, v.w};
            } else {
                return v;
            }
        },
        value);
}

netservice::ValueList ToNet(std::span<const Value> values) {
    netservice::ValueList out;
    out.reserve(values.size());
    for (const Value& v : values) out.push_back(ToNet(v));
    return out;
}

std::optional<Value> FromNet(const netservice::Value& value, bool asRotation) {
    return std::visit(
        [asRotation](const auto& v) -> std::optional<Value> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, netservice::Vec2>) {
                return Vec2(v.x, v.y);
            } else if constexpr (std::is_same_v<T, netservice::Vec3>) {
                return Vec3(v.x, v.y, v.z);
            } else if constexpr (std::is_same_v<T, netservice::Vec4>) {
                // Without the flag a sent Quat comes back as a Vec4 with the same four numbers.
                if (asRotation) return Quat(v.x, v.y, v.z, v.w);
                return Vec4(v.x, v.y, v.z, v.w);
            } else if constexpr (std::is_same_v<T, netservice::Bytes>) {
                return std::nullopt;
            } else {
                return Value(v);
            }
        },
        value);
}

// On failure out keeps the values converted before the bad one, so it is complete only after true;
// error is written only on failure.
bool FromNet(const netservice::ValueList& values, const std::vector<std::string>& parameterTypes,
             std::vector<Value>& out, std::string& error) {
    static const std::string rotationName = ValueTypeNameOf<Quat>();
    out.clear();
    out.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // A value beyond the listed types counts as no rotation and still converts. With three
        // values and two types, the second being Quat, only index 1 can become a Quat.
        bool rotation = i < parameterTypes.size() && parameterTypes[i] == rotationName;
        auto v = FromNet(values[i], rotation);
        if (!v) {
            error = "argument " + std::to_string(i) + " is a byte array, which no method takes";
            return false;
        }
        out.push_back(std::move(*v));
    }
    return true;
}

}  // namespace engine
