#pragma once
// Typed values carried by remote calls, instantiation data and custom properties.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "netservice/Vectors.h"

namespace netservice {

using Bytes = std::vector<uint8_t>;

// The order of the alternatives is the wire tag minus one (see ValueCodec); never reorder.
using Value = std::variant<uint8_t, bool, int16_t, int32_t, float, double, std::string, Vec2, Vec3,
                           Vec4, Bytes>;

enum class ValueType : uint8_t {
    Byte,
    Bool,
    Int16,
    Int32,
    Float,
    Double,
    Text,
    Vec2,
    Vec3,
    Vec4,
    Bytes,
};
inline constexpr size_t kValueTypeCount = std::variant_size_v<Value>;

using ValueList = std::vector<Value>;
// Ordered so that encodings and listings are stable.
using PropertyMap = std::map<std::string, Value>;

inline ValueType TypeOf(const Value& v) {
    return static_cast<ValueType>(v.index());
}
const char* TypeName(ValueType type);

// Equality by value across the numeric kinds: a stored byte 3 matches a 32-bit filter value 3.
// Texts, booleans, vectors and byte arrays compare only with their own kind.
bool SameValue(const Value& a, const Value& b);

// Short readable form for log lines.
std::string Describe(const Value& v);

}  // namespace netservice
