#include "sandbox/SavedGameRecord.h"

#include <rapidjson/document.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace game::SavedGameRecord {

namespace {

// The contents of a JSON string. Quotes and backslashes get a backslash as the record always
// did; control characters (a pasted line break) are written as \u escapes so the record still
// reads.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
}

// Numbers beyond the limit are refused: a category number past 64-bit whole numbers or a pose past
// the game's floats has no value to narrow to (no record the game wrote holds one).
constexpr double kWholeLimit = 9223372036854774784.0;  // the last double below 2^63
constexpr double kFloatLimit = std::numeric_limits<float>::max();

bool ReadNumber(const rapidjson::Value& o, const char* key, double limit, double& out) {
    auto it = o.FindMember(key);
    if (it == o.MemberEnd() || !it->value.IsNumber()) return false;
    out = it->value.GetDouble();
    return std::fabs(out) <= limit;
}

bool ReadString(const rapidjson::Value& o, const char* key, std::string& out) {
    auto it = o.FindMember(key);
    if (it == o.MemberEnd() || !it->value.IsString()) return false;
    out.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

std::optional<SavedGameInfo> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

}  // namespace

std::string FormatNumber(float value) {
    // A position that is not a number has nowhere to go back to; the origin keeps the record
    // readable.
    if (!std::isfinite(value) || value == 0.0f) return "0";
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    std::string text(buf, result.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

std::string Build(std::string_view sceneName, std::string_view title,
                  const std::vector<InventoryItemRecord>& objects) {
    std::string json;
    json.reserve(96 + objects.size() * 128);
    json += "{ \"scene_name\": \"";
    AppendEscaped(json, sceneName);
    json += "\",";
    json += "\"custom_game_title\": \"";
    AppendEscaped(json, title);
    json += "\",";
    json += "\"objects\": [";
    for (const InventoryItemRecord& o : objects) {
        json += "{";
        json += "\"catId\": " + std::to_string(o.categoryId) + ",";
        json += "\"id\": " + std::to_string(o.id) + ",";
        json += "\"prefab\": \"";
        AppendEscaped(json, o.prefabName);
        json += "\",";
        json += "\"px\": " + FormatNumber(o.pos.x) + ",";
        json += "\"py\": " + FormatNumber(o.pos.y) + ",";
        json += "\"pz\": " + FormatNumber(o.pos.z) + ",";
        json += "\"rx\": " + FormatNumber(o.rot.x) + ",";
        json += "\"ry\": " + FormatNumber(o.rot.y) + ",";
        json += "\"rz\": " + FormatNumber(o.rot.z);
        json += "},";
    }
    json += "]}";
    return json;
}

std::optional<SavedGameInfo> Parse(std::string_view text, std::string* error) {
    rapidjson::Document doc;
    // The library's default number reader, not its full-precision one, which reads out of its
    // tables on a number with hundreds of digits: within a few units of the last place of a
    // double, it reads every number the writer's seven digits give to the same float.
    doc.Parse<rapidjson::kParseTrailingCommasFlag>(text.data(), text.size());
    if (doc.HasParseError())
        return Fail(error, "the record is no JSON (at character " +
                               std::to_string(doc.GetErrorOffset()) + ")");
    if (!doc.IsObject()) return Fail(error, "the record is no JSON object");
    SavedGameInfo info;
    if (!ReadString(doc, "scene_name", info.sceneName))
        return Fail(error, "the record names no scene");
    if (!ReadString(doc, "custom_game_title", info.gameTitle))
        return Fail(error, "the record has no title");
    auto objects = doc.FindMember("objects");
    if (objects == doc.MemberEnd() || !objects->value.IsArray())
        return Fail(error, "the record has no object list");
    std::vector<InventoryItemRecord> items;
    items.reserve(objects->value.Size());
    for (const auto& o : objects->value.GetArray()) {
        const std::string where = "object " + std::to_string(items.size() + 1);
        if (!o.IsObject()) return Fail(error, where + " is no JSON object");
        InventoryItemRecord item;
        double catId = 0, id = 0, v[6];
        static const char* kPose[6] = {"px", "py", "pz", "rx", "ry", "rz"};
        if (!ReadNumber(o, "catId", kWholeLimit, catId) || !ReadNumber(o, "id", kWholeLimit, id))
            return Fail(error, where + " has no category or item number that fits");
        for (int i = 0; i < 6; ++i)
            if (!ReadNumber(o, kPose[i], kFloatLimit, v[i]))
                return Fail(error, where + " has no " + kPose[i] + " that fits");
        if (!ReadString(o, "prefab", item.prefabName))
            return Fail(error, where + " names no template");
        // Read as integers and narrowed to 8 bits, as the game always did.
        item.categoryId = static_cast<std::uint8_t>(static_cast<long long>(catId));
        item.id = static_cast<std::uint8_t>(static_cast<long long>(id));
        item.pos = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
        item.rot = {static_cast<float>(v[3]), static_cast<float>(v[4]), static_cast<float>(v[5])};
        items.push_back(std::move(item));
    }
    info.items = std::move(items);
    return info;
}

}  // namespace game::SavedGameRecord
