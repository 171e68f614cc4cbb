/*
 * Checks and reads members of a JSON object for the animation parsers. CheckObject is meant to run
 * first, since it confirms that the value is an object and rejects unknown keys; the typed readers
 * then look members up through Member and test the type before converting. Failures go through
 * Fail, which fills in the error and returns false, so callers can chain the calls with || and
 * stop at the first problem.
 */
#include "engine/anim/AnimJson.h"

#include <cmath>

namespace engine::animjson {

namespace {
// The constant false lets a caller report and return in one statement.
bool Fail(std::string_view where, std::string_view what, std::string& error) {
    error = std::string(where) + ": " + std::string(what);
    return false;
}

// The member, or none; fails when it is required and absent.
bool Member(const JsonValue& object, std::string_view key, bool required, std::string_view where,
            std::string& error, const JsonValue*& out) {
    // A true result with a null `out` means the member is optional and absent; the readers test
    // for that before using the pointer.
    out = Json::Find(object, key);
    if (!out && required) return Fail(where, "\"" + std::string(key) + "\" is missing", error);
    return true;
}
}  // namespace

bool CheckObject(const JsonValue& value, std::initializer_list<std::string_view> allowed,
                 std::string_view where, std::string& error) {
    if (!value.IsObject()) return Fail(where, "expected an object", error);
    for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
        // Built with the stored length, so a key with an embedded zero character is compared
        // whole.
        std::string_view key(it->name.GetString(), it->name.GetStringLength());
        bool known = false;
        for (std::string_view a : allowed) known = known || a == key;
        if (!known) return Fail(where, "unknown key \"" + std::string(key) + "\"", error);
    }
    return true;
}

bool ReadFloat(const JsonValue& object, std::string_view key, float& out, bool required,
               std::string_view where, std::string& error) {
    const JsonValue* v = nullptr;
    if (!Member(object, key, required, where, error, v)) return false;
    if (!v) return true;
    // Whole numbers pass as well, so 1 and 1.0 are both accepted.
    if (!v->IsNumber() || !std::isfinite(v->GetDouble()))
        return Fail(where, "\"" + std::string(key) + "\" should be a number", error);
    out = static_cast<float>(v->GetDouble());
    return true;
}

bool ReadInt(const JsonValue& object, std::string_view key, int& out, bool required,
             std::string_view where, std::string& error) {
    const JsonValue* v = nullptr;
    if (!Member(object, key, required, where, error, v)) return false;
    if (!v) return true;
    // IsInt looks at how the number is written and at its range: 2.0 is refused as a
    // floating-point number, and 3000000000 because it does not fit 32 bits.
    if (!v->IsInt()) return Fail(where, "\"" + std::string(key) + "\" should be an integer", error);
    out = v->GetInt();
    return true;
}

bool ReadBool(const JsonValue& object, std::string_view key, bool& out, bool required,
              std::string_view where, std::string& error) {
    const JsonValue* v = nullptr;
    if (!Member(object, key, required, where, error, v)) return false;
    if (!v) return true;
    // 0 and 1 are numbers in JSON and are refused here.
    if (!v->IsBool())
        return Fail(where, "\"" + std::string(key) + "\" should be true or false", error);
    out = v->GetBool();
    return true;
}

bool ReadString(const JsonValue& object, std::string_view key, std::string& out, bool required,
                std::string_view where, std::string& error) {
    const JsonValue* v = nullptr;
    if (!Member(object, key, required, where, error, v)) return false;
    if (!v) return true;
    if (!v->IsString()) return Fail(where, "\"" + std::string(key) + "\" should be text", error);
    out.assign(v->GetString(), v->GetStringLength());
    return true;
}

}  // namespace engine::animjson
