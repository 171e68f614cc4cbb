/*
 * Loads, copies and runs the calls that content attaches to interface events. ReadUiCalls turns
 * JSON into a list of UiCall, CopyUiCalls duplicates such a list, and UiCall::Invoke finds the
 * method on the target's components when the event fires. Loading errors go to the read context,
 * while errors at run time are logged and reported as false.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Integers are tested before general numbers, because IsNumber accepts both: 3 becomes an int32
// and 3.5 a float. An integer too large for int falls through to float.
bool ReadValue(const JsonValue& j, Value& out) {
    if (j.IsBool())
        out = j.GetBool();
    else if (j.IsInt())
        out = static_cast<std::int32_t>(j.GetInt());
    else if (j.IsNumber())
        out = static_cast<float>(j.GetDouble());
    else if (j.IsString())
        out = std::string(j.GetString(), j.GetStringLength());
    else if (j.IsArray() && j.Size() >= 2 && j.Size() <= 4) {
        // Arrays of two to four numbers become vectors: [1, 2.5] gives Vec2(1, 2.5).
        float f[4] = {};
        for (rapidjson::SizeType i = 0; i < j.Size(); ++i) {
            if (!j[i].IsNumber()) return false;
            f[i] = static_cast<float>(j[i].GetDouble());
        }
        if (j.Size() == 2)
            out = Vec2(f[0], f[1]);
        else if (j.Size() == 3)
            out = Vec3(f[0], f[1], f[2]);
        else
            out = Vec4(f[0], f[1], f[2], f[3]);
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool UiCall::Invoke(std::span<const Value> eventArgs) const {
    Entity* entity = target.Get();
    if (!entity) {
        Log::Error("Interface call " + method + ": its target object is gone");
        return false;
    }
    std::string typeName, methodName = method;
    // Splits at the first dot: "Shop.Open" looks for Open on components of type Shop, while "Open"
    // considers each component.
    if (auto dot = method.find('.'); dot != std::string::npos) {
        typeName = method.substr(0, dot);
        methodName = method.substr(dot + 1);
    }
    std::vector<Value> fixed;
    if (argument) fixed.push_back(*argument);
    // A component that rejects the call doesn't end the search; its error is kept for the log in
    // case no later one accepts.
    std::string lastError;
    for (const auto& c : entity->Components()) {
        if (!typeName.empty() && c->GetType().name != typeName) continue;
        if (!c->GetType().FindMethod(methodName)) continue;
        std::string error;
        // A fixed argument replaces the event's values. Without one, the event's values are tried
        // first and then an empty list, so a method without parameters can serve a toggle's bool
        // event.
        if (argument ? c->CallMethod(methodName, fixed, &error)
                     : (c->CallMethod(methodName, eventArgs, &error) ||
                        c->CallMethod(methodName, {}, &error)))
            return true;
        lastError = error;
    }
    // Reached after the components were tried, so a component's own SetActive wins. The value must
    // be a bool, either fixed or the event's single one.
    if (methodName == "SetActive" && typeName.empty()) {
        if (argument && std::holds_alternative<bool>(*argument)) {
            entity->SetActive(std::get<bool>(*argument));
            return true;
        }
        if (!argument && eventArgs.size() == 1 && std::holds_alternative<bool>(eventArgs[0])) {
            entity->SetActive(std::get<bool>(eventArgs[0]));
            return true;
        }
    }
    Log::Error("Interface call " + method + " on " + entity->name + ": " +
               (lastError.empty() ? std::string("no component has that method") : lastError));
    return false;
}

namespace detail {

bool ReadUiCalls(const JsonValue& j, std::vector<UiCall>& calls, FieldReadContext& ctx) {
    if (!j.IsArray()) return ctx.Fail("expected a list of {\"target\", \"method\"} calls");
    // Reading replaces the earlier list. On failure the list may be partly filled, so callers have
    // to heed the result.
    calls.clear();
    calls.resize(j.Size());
    for (rapidjson::SizeType i = 0; i < j.Size(); ++i) {
        const JsonValue& item = j[i];
        std::string where = "call " + std::to_string(i) + ": ";
        if (!item.IsObject() || !item.HasMember("method") || !item["method"].IsString())
            return ctx.Fail(where + "expected an object with a \"method\"");
        calls[i].method = item["method"].GetString();
        if (item.HasMember("target") &&
            !FieldTraits<Ref<Entity>>::Read(item["target"], calls[i].target, ctx)) {
            // Puts the call's index in front of the error the reference reader left.
            ctx.error = where + ctx.error;
            return false;
        }
        if (item.HasMember("argument")) {
            Value v;
            if (!ReadValue(item["argument"], v))
                return ctx.Fail(where + "the argument must be a boolean, number, text or vector");
            calls[i].argument = v;
        }
    }
    return true;
}

void CopyUiCalls(const std::vector<UiCall>& s, std::vector<UiCall>& t, CopyContext& ctx) {
    t.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // The reference is copied through its own traits with the copy context; method and
        // argument are plain values.
        FieldTraits<Ref<Entity>>::Copy(s[i].target, t[i].target, ctx);
        t[i].method = s[i].method;
        t[i].argument = s[i].argument;
    }
}

}  // namespace detail

}  // namespace engine
