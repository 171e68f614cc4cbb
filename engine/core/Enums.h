#pragma once
// Names of enumeration values, so content can write them by name and logs can print them.
//
//   TR_ENUM(GameMode, int, PvP = 0, TeamFight = 1, Sandbox)
// declares `enum class GameMode : int { ... }` together with its names. Values may be given as
// integer literals; the others count on from the previous one.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct EnumEntry {
    std::string name;
    long long value;
};

// Splits "A = 1, B, C = 7" into names with values.
std::vector<EnumEntry> ParseEnumDeclaration(std::string_view declaration);

template <class T>
concept HasEnumNames = requires(T v) {
    EnumNamesOf(v);
};

template <class T>
struct EnumInfo {
    static const char* TypeName() {
        if constexpr (HasEnumNames<T>)
            return EnumTypeNameOf(T{});
        else
            return "enumeration";
    }
    static std::optional<T> Parse(std::string_view name) {
        if constexpr (HasEnumNames<T>) {
            for (const auto& e : EnumNamesOf(T{}))
                if (e.name == name) return static_cast<T>(e.value);
        }
        return std::nullopt;
    }
    // The value's name, or its number when it has none.
    static std::string Name(T value) {
        if constexpr (HasEnumNames<T>) {
            for (const auto& e : EnumNamesOf(T{}))
                if (e.value == static_cast<long long>(value)) return e.name;
        }
        return std::to_string(static_cast<long long>(value));
    }
    static std::vector<T> Values() {
        std::vector<T> out;
        if constexpr (HasEnumNames<T>) {
            for (const auto& e : EnumNamesOf(T{})) out.push_back(static_cast<T>(e.value));
        }
        return out;
    }
};

template <class T>
std::string EnumName(T value) {
    return EnumInfo<T>::Name(value);
}
template <class T>
std::optional<T> ParseEnum(std::string_view name) {
    return EnumInfo<T>::Parse(name);
}

}  // namespace engine

#define TR_ENUM(Type, Underlying, ...)                                 \
    enum class Type : Underlying { __VA_ARGS__ };                      \
    inline const std::vector<::engine::EnumEntry>& EnumNamesOf(Type) { \
        static const std::vector<::engine::EnumEntry> names =          \
            ::engine::ParseEnumDeclaration(#__VA_ARGS__);              \
        return names;                                                  \
    }                                                                  \
    inline const char* EnumTypeNameOf(Type) {                          \
        return #Type;                                                  \
    }
