#pragma once
// Strict readers for animation assets: an unknown key, a wrong type or a number that is not
// finite is an error that names where it is, so a typo in content never passes silently.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace engine::animjson {

// Fails when `value` is not an object or holds a key outside `allowed`.
bool CheckObject(const JsonValue& value, std::initializer_list<std::string_view> allowed,
                 std::string_view where, std::string& error);

// Each reader leaves `out` unchanged when the key is absent and not `required`.
bool ReadFloat(const JsonValue& object, std::string_view key, float& out, bool required,
               std::string_view where, std::string& error);
bool ReadInt(const JsonValue& object, std::string_view key, int& out, bool required,
             std::string_view where, std::string& error);
bool ReadBool(const JsonValue& object, std::string_view key, bool& out, bool required,
              std::string_view where, std::string& error);
bool ReadString(const JsonValue& object, std::string_view key, std::string& out, bool required,
                std::string_view where, std::string& error);

}  // namespace engine::animjson
