#pragma once
// A plain value passed to a method called by name (remote calls, timed calls).
#include <cstdint>
#include <string>
#include <variant>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

using Value = std::variant<std::uint8_t, bool, std::int16_t, std::int32_t, float, double,
                           std::string, Vec2, Vec3, Vec4, Quat>;

// The name of the value's type, for error lines ("byte", "int", "Vector3", ...).
const char* ValueTypeName(const Value& v);
template <class T>
const char* ValueTypeNameOf() {
    return ValueTypeName(Value(T{}));
}

}  // namespace engine
