#pragma once
// The one JSON library of the game. Documents are read leniently: trailing commas inside arrays
// and objects are accepted (stored saved games contain them) and a missing key reads as empty.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

using JsonValue = rapidjson::Value;
using JsonDocument = rapidjson::Document;

namespace Json {

// Parses `text`; on failure returns false and sets `error` to the reason with its offset.
bool Parse(std::string_view text, JsonDocument& doc, std::string* error = nullptr);
// Reads a whole file; `error` names the file on failure.
bool ParseFile(const std::string& path, JsonDocument& doc, std::string* error = nullptr);

const JsonValue* Find(const JsonValue& object, std::string_view key);
std::string GetString(const JsonValue& object, std::string_view key,
                      std::string_view fallback = "");
int GetInt(const JsonValue& object, std::string_view key, int fallback = 0);
float GetFloat(const JsonValue& object, std::string_view key, float fallback = 0.0f);
bool GetBool(const JsonValue& object, std::string_view key, bool fallback = false);

std::string Write(const JsonValue& value);
// Short, locale-independent decimal text that reads back to exactly the same number.
std::string FormatDecimal(double value);
std::string FormatDecimal(float value);
std::optional<double> ParseDecimal(std::string_view text);

}  // namespace Json
}  // namespace engine
