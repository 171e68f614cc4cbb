#pragma once
// Conversion between the engine's method-call values and the networking service's wire values.
// Rotations travel as 4-component vectors; on arrival they become rotations again wherever the
// receiving method's parameter is one.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "netservice/Value.h"

namespace engine {

netservice::Value ToNet(const Value& value);
netservice::ValueList ToNet(std::span<const Value> values);

// nullopt for a wire type the engine does not call methods with (byte arrays).
std::optional<Value> FromNet(const netservice::Value& value, bool asRotation = false);
// Converts for a method with these parameter type names; false (and why) when a value cannot be
// converted. Counts and types are checked by the method itself.
bool FromNet(const netservice::ValueList& values, const std::vector<std::string>& parameterTypes,
             std::vector<Value>& out, std::string& error);

inline netservice::Vec3 ToNet(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline netservice::Vec4 ToNet(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromNet(const netservice::Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Quat FromNet(const netservice::Vec4& q) {
    return {q.x, q.y, q.z, q.w};
}

}  // namespace engine
