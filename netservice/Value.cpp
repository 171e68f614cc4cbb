/*
 * Gives typed values names, a readable form and an equality that looks past the numeric type. All
 * of it switches on TypeOf, which is the variant's index, so ValueType and the alternatives of
 * Value must stay in the same order or std::get would throw.
 */
#include "netservice/Value.h"

#include <cstdio>
#include <optional>

namespace netservice {

const char* TypeName(ValueType type) {
    switch (type) {
        case ValueType::Byte:
            return "byte";
        case ValueType::Bool:
            return "bool";
        case ValueType::Int16:
            return "int16";
        case ValueType::Int32:
            return "int32";
        case ValueType::Float:
            return "float";
        case ValueType::Double:
            return "double";
        case ValueType::Text:
            return "text";
        case ValueType::Vec2:
            return "vector2";
        case ValueType::Vec3:
            return "vector3";
        case ValueType::Vec4:
            return "vector4";
        case ValueType::Bytes:
            return "bytes";
    }
    return "unknown";
}

namespace {

// Widens to double, which holds every byte, int16, int32 and float exactly, so no two different
// integers become equal. Bool is left out on purpose of the comparison: true does not match 1.
std::optional<double> Numeric(const Value& v) {
    switch (TypeOf(v)) {
        case ValueType::Byte:
            return std::get<uint8_t>(v);
        case ValueType::Int16:
            return std::get<int16_t>(v);
        case ValueType::Int32:
            return std::get<int32_t>(v);
        case ValueType::Float:
            return std::get<float>(v);
        case ValueType::Double:
            return std::get<double>(v);
        default:
            return std::nullopt;
    }
}

}  // namespace

bool SameValue(const Value& a, const Value& b) {
    auto na = Numeric(a);
    auto nb = Numeric(b);
    // The comparison is exact. A float 0.5 equals a double 0.5, but a float 0.1 differs from a
    // double 0.1 because it was rounded earlier, and NaN equals nothing.
    if (na && nb) return *na == *nb;
    // Variant equality compares the index first, so values of different kinds are unequal here
    // without their contents being looked at.
    return a == b;
}

std::string Describe(const Value& v) {
    // Large enough for the longest case: four floats of at most 12 characters under %g, plus 8 for
    // brackets and separators.
    char buf[96];
    switch (TypeOf(v)) {
        case ValueType::Byte:
            return std::to_string(std::get<uint8_t>(v));
        case ValueType::Bool:
            return std::get<bool>(v) ? "true" : "false";
        case ValueType::Int16:
            return std::to_string(std::get<int16_t>(v));
        case ValueType::Int32:
            return std::to_string(std::get<int32_t>(v));
        case ValueType::Float:
            std::snprintf(buf, sizeof buf, "%g", std::get<float>(v));
            return buf;
        case ValueType::Double:
            // Seventeen significant digits identify a double uniquely, at the price of 0.1 showing
            // as 0.10000000000000001.
            std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(v));
            return buf;
        case ValueType::Text:
            return "\"" + std::get<std::string>(v) + "\"";
        case ValueType::Vec2: {
            auto& p = std::get<Vec2>(v);
            std::snprintf(buf, sizeof buf, "(%g, %g)", p.x, p.y);
            return buf;
        }
        case ValueType::Vec3: {
            auto& p = std::get<Vec3>(v);
            std::snprintf(buf, sizeof buf, "(%g, %g, %g)", p.x, p.y, p.z);
            return buf;
        }
        case ValueType::Vec4: {
            auto& p = std::get<Vec4>(v);
            std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", p.x, p.y, p.z, p.w);
            return buf;
        }
        case ValueType::Bytes:
            // Only the size is shown, which keeps a log line short however large the array is.
            return std::to_string(std::get<Bytes>(v).size()) + " bytes";
    }
    return "?";
}

}  // namespace netservice
