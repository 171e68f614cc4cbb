/*
 * Reads JSON leniently through RapidJSON and turns numbers into text and back. ParseFile loads a
 * file and hands its text to Parse, which fills the caller's document. The typed getters look a
 * member up with Find, so a missing key, a parent that is not an object and a value of the wrong
 * type all end in the caller's fallback.
 */
#include "engine/json/Json.h"

#include <rapidjson/error/en.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace engine::Json {

namespace {
constexpr unsigned kReadFlags = rapidjson::kParseTrailingCommasFlag | rapidjson::kParseCommentsFlag;
}

bool Parse(std::string_view text, JsonDocument& doc, std::string* error) {
    // The length is passed along, so `text` need not end in a null character.
    doc.Parse<kReadFlags>(text.data(), text.size());
    if (!doc.HasParseError()) return true;
    if (error) {
        *error = std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " at offset " +
                 std::to_string(doc.GetErrorOffset());
    }
    return false;
}

bool ParseFile(const std::string& path, JsonDocument& doc, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string reason;
    // The temporary string may die after this call, because a parse that is not in-situ copies
    // strings into `doc`.
    if (Parse(buffer.str(), doc, &reason)) return true;
    if (error) *error = path + ": " + reason;
    return false;
}

// The result points into `object`, so it is good only while that value lives unchanged.
const JsonValue* Find(const JsonValue& object, std::string_view key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(rapidjson::StringRef(key.data(), key.size()));
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::string GetString(const JsonValue& object, std::string_view key, std::string_view fallback) {
    const JsonValue* v = Find(object, key);
    // Building from the stored length keeps embedded null characters. Numbers are not converted:
    // for {"id": 5} the fallback is returned.
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength())
                              : std::string(fallback);
}

int GetInt(const JsonValue& object, std::string_view key, int fallback) {
    const JsonValue* v = Find(object, key);
    if (!v) return fallback;
    if (v->IsInt()) return v->GetInt();
    // A number not stored as an int loses its fraction towards zero: 2.9 gives 2 and -2.9 gives
    // -2.
    if (v->IsNumber()) return static_cast<int>(v->GetDouble());
    return fallback;
}

float GetFloat(const JsonValue& object, std::string_view key, float fallback) {
    const JsonValue* v = Find(object, key);
    return v && v->IsNumber() ? static_cast<float>(v->GetDouble()) : fallback;
}

bool GetBool(const JsonValue& object, std::string_view key, bool fallback) {
    const JsonValue* v = Find(object, key);
    return v && v->IsBool() ? v->GetBool() : fallback;
}

std::string Write(const JsonValue& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string FormatDecimal(double value) {
    char buf[64];
    // Without a format argument to_chars writes the shortest text that reads back equal, which
    // fits easily in 64 characters.
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string FormatDecimal(float value) {
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::optional<double> ParseDecimal(std::string_view text) {
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so "1.5x", " 1.5" and an empty text give nullopt, as
    // does a value out of range.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace engine::Json
