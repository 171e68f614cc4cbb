/*
 * Builds an AnimatorController from JSON, turning every name that links its parts into an index or
 * a shared clip pointer. Parameters are read first, then the controller's own clips, then the
 * layers, because each step looks up names stored by the ones before it. The first failure writes
 * its location and reason into one shared error string, and a false result travels back up through
 * the readers. FromJson then drops the half-filled controller, so a caller gets either a complete
 * one or none.
 */
#include "engine/anim/AnimatorController.h"

#include <map>

#include "engine/anim/AnimJson.h"

namespace engine {

// The words match the spelling that ReadParameterType accepts, so error text shows a type as it is
// written in the JSON. The results are string literals, which callers need not free or copy.
const char* AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Scans in list order and returns -1 when nothing matches. ReadState relies on that -1 to accept a
// new name, and ReadTransition relies on it to reject an unknown destination.
int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// Keeps parameterIndex_ and parameters in step: the map value is the position in the vector. With
// two parameters present the next one gets index 2. Pushing to the vector directly would leave the
// new parameter unfindable by name.
int AnimatorController::AddParameter(AnimatorParameter parameter) {
    int index = static_cast<int>(parameters.size());
    // A duplicate name makes emplace fail before the vector is touched, so both containers stay as
    // they were. The map copies the name here, ahead of the move on the next line.
    if (!parameterIndex_.emplace(parameter.name, index).second) return -1;
    parameters.push_back(std::move(parameter));
    return index;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    // The map's transparent hash and equality let a string_view be looked up without building a
    // std::string.
    auto it = parameterIndex_.find(parameterName);
    return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

namespace {

using namespace animjson;

// The result is false in every case, so a caller can report and leave with a single return
// statement.
bool Fail(const std::string& where, const std::string& what, std::string& error) {
    error = where + ": " + what;
    return false;
}

// There are three outcomes. Null with ok true means the key is absent, a pointer with ok true is a
// list, and ok false means the value has another type. In the last case the pointer is still
// returned, so callers must test ok before using it.
const JsonValue* List(const JsonValue& object, std::string_view key, const std::string& where,
                      std::string& error, bool& ok) {
    ok = true;
    const JsonValue* v = Json::Find(object, key);
    if (v && !v->IsArray())
        ok = Fail(where, "\"" + std::string(key) + "\" should be a list", error);
    return v;
}

// Matching is exact and case-sensitive. On an unknown word out keeps its value and the caller
// words the error, since only the caller knows the location.
bool ReadParameterType(const std::string& text, AnimatorParameterType& out) {
    static const std::map<std::string, AnimatorParameterType, std::less<>> names = {
        {"float", AnimatorParameterType::Float},
        {"int", AnimatorParameterType::Int},
        {"bool", AnimatorParameterType::Bool},
        {"trigger", AnimatorParameterType::Trigger}};
    auto it = names.find(text);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

bool ReadMode(const std::string& text, ConditionMode& out) {
    static const std::map<std::string, ConditionMode, std::less<>> names = {
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},   {"notEquals", ConditionMode::NotEquals},
        {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot}};
    auto it = names.find(text);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

// Carries the state shared by one load, so the nested readers pass only JSON, a location string
// and their output. It holds references to the controller, the clip source and the error string,
// all of which must outlive it.
class ControllerReader {
public:
    ControllerReader(AnimatorController& c, const AnimatorController::ClipSource& clips,
                     std::string& error)
        : c_(c), clipSource_(clips), error_(error) {}

    bool Read(const JsonValue& json) {
        const std::string where = "controller \"" + c_.name + "\"";
        if (!CheckObject(json, {"parameters", "clips", "layers"}, where, error_)) return false;
        // Both must finish before any layer is read: speed parameters and conditions are resolved
        // against c_.parameters, and state clips against ownClips_.
        if (!ReadParameters(json, where) || !ReadOwnClips(json, where)) return false;
        bool ok = true;
        const JsonValue* layers = List(json, "layers", where, error_, ok);
        if (!ok) return false;
        // A missing list and an empty one are refused alike, so a loaded controller has at least
        // one layer.
        if (!layers || layers->Empty()) return Fail(where, "needs at least one layer", error_);
        for (rapidjson::SizeType i = 0; i < layers->Size(); ++i)
            if (!ReadLayer((*layers)[i], where + " layer " + std::to_string(i))) return false;
        return true;
    }

private:
    bool ReadParameters(const JsonValue& json, const std::string& where) {
        bool ok = true;
        const JsonValue* list = List(json, "parameters", where, error_, ok);
        // Returning ok covers two cases: an absent list is fine and gives true, a value of the
        // wrong type gives false with the error already set.
        if (!ok || !list) return ok;
        for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
            const JsonValue& p = (*list)[i];
            std::string at = where + " parameter " + std::to_string(i);
            AnimatorParameter param;
            std::string type;
            if (!CheckObject(p, {"name", "type", "default"}, at, error_) ||
                !ReadString(p, "name", param.name, true, at, error_) ||
                !ReadString(p, "type", type, true, at, error_))
                return false;
            if (param.name.empty()) return Fail(at, "the name is empty", error_);
            if (!ReadParameterType(type, param.type))
                return Fail(at, "type \"" + type + "\" is not float, int, bool or trigger", error_);
            bool read = true;
            // Just the default field that belongs to the declared type is filled. The other two
            // keep their initial zero or false.
            switch (param.type) {
                case AnimatorParameterType::Float:
                    read = ReadFloat(p, "default", param.defaultFloat, false, at, error_);
                    break;
                case AnimatorParameterType::Int:
                    read = ReadInt(p, "default", param.defaultInt, false, at, error_);
                    break;
                case AnimatorParameterType::Bool:
                    read = ReadBool(p, "default", param.defaultBool, false, at, error_);
                    break;
                case AnimatorParameterType::Trigger:
                    // The mere presence of the key is an error here, whatever its value.
                    if (Json::Find(p, "default"))
                        return Fail(at, "a trigger has no default (it starts unset)", error_);
                    break;
            }
            if (!read) return false;
            // The name is copied because the next call moves param away, and the duplicate message
            // still needs it.
            std::string paramName = param.name;
            if (c_.AddParameter(std::move(param)) < 0)
                return Fail(at, "\"" + paramName + "\" is declared twice", error_);
        }
        return true;
    }

    bool ReadOwnClips(const JsonValue& json, const std::string& where) {
        // Clips are an object keyed by name rather than a list, so List does not fit here.
        const JsonValue* clips = Json::Find(json, "clips");
        if (!clips) return true;
        if (!clips->IsObject()) return Fail(where, "\"clips\" should be an object", error_);
        for (auto it = clips->MemberBegin(); it != clips->MemberEnd(); ++it) {
            // Passing the length keeps a name whole even if it contains a null character.
            std::string clipName(it->name.GetString(), it->name.GetStringLength());
            auto clip = AnimationClip::FromJson(it->value, clipName, error_);
            if (!clip) {
                // The clip reader's message is prefixed with the controller, so the log tells
                // which asset holds the bad clip.
                error_ = where + ": " + error_;
                return false;
            }
            // If the same key appears twice, the later clip replaces the earlier one.
            ownClips_[clipName] = std::move(clip);
        }
        return true;
    }

    // A controller's own clip hides one of the same name from the source. The source may be an
    // empty std::function, which would throw if called, hence the test. Null means the clip was
    // not found.
    std::shared_ptr<const AnimationClip> FindClip(const std::string& clipName) {
        auto it = ownClips_.find(clipName);
        if (it != ownClips_.end()) return it->second;
        return clipSource_ ? clipSource_(clipName) : nullptr;
    }

    // Fills a local layer and appends it only once everything in it has been resolved. The order
    // inside matters: states first, then their transitions, the any-state transitions and the
    // default state, which all refer to states by index.
    bool ReadLayer(const JsonValue& json, const std::string& where) {
        AnimatorLayer layer;
        std::string defaultState;
        if (!CheckObject(json, {"name", "weight", "defaultState", "states", "anyState"}, where,
                         error_) ||
            !ReadString(json, "name", layer.name, true, where, error_) ||
            !ReadFloat(json, "weight", layer.weight, false, where, error_) ||
            !ReadString(json, "defaultState", defaultState, false, where, error_))
            return false;
        if (layer.name.empty()) return Fail(where, "the name is empty", error_);
        // The current layer is not in c_.layers yet, so this compares it with the earlier ones
        // only.
        if (c_.FindLayer(layer.name) >= 0)
            return Fail(where, "layer \"" + layer.name + "\" is declared twice", error_);
        const std::string at = where + " (\"" + layer.name + "\")";
        bool ok = true;
        const JsonValue* states = List(json, "states", at, error_, ok);
        if (!ok) return false;
        if (!states || states->Empty()) return Fail(at, "needs at least one state", error_);
        // States first, so transitions may name any state of the layer.
        for (rapidjson::SizeType i = 0; i < states->Size(); ++i)
            if (!ReadState((*states)[i], layer, at + " state " + std::to_string(i))) return false;
        // Index i addresses the same state in the JSON and in layer.states, because ReadState
        // appends exactly one state per entry or aborts the load. Skipping an entry in the first
        // pass would attach transitions to the wrong state.
        for (rapidjson::SizeType i = 0; i < states->Size(); ++i) {
            const JsonValue* list = List((*states)[i], "transitions", at, error_, ok);
            if (!ok) return false;
            if (!list) continue;
            std::string stateAt = at + " state \"" + layer.states[i].name + "\"";
            if (!ReadTransitions(*list, layer, false, stateAt, layer.states[i].transitions))
                return false;
        }
        const JsonValue* any = List(json, "anyState", at, error_, ok);
        if (!ok) return false;
        if (any &&
            !ReadTransitions(*any, layer, true, at + " any state", layer.anyStateTransitions))
            return false;
        // Without a name the index keeps its initial 0, so the first state listed is the default.
        if (!defaultState.empty()) {
            layer.defaultState = layer.FindState(defaultState);
            if (layer.defaultState < 0)
                return Fail(at, "no state \"" + defaultState + "\" for the default state", error_);
        }
        c_.layers.push_back(std::move(layer));
        return true;
    }

    // Reads everything about a state except its transitions, which ReadLayer adds in its second
    // pass. The state is appended last, so the duplicate check sees only its predecessors.
    bool ReadState(const JsonValue& json, AnimatorLayer& layer, const std::string& where) {
        AnimatorState state;
        std::string clipName, speedParameter;
        if (!CheckObject(json, {"name", "clip", "speed", "speedParameter", "transitions"}, where,
                         error_) ||
            !ReadString(json, "name", state.name, true, where, error_) ||
            !ReadString(json, "clip", clipName, false, where, error_) ||
            !ReadFloat(json, "speed", state.speed, false, where, error_) ||
            !ReadString(json, "speedParameter", speedParameter, false, where, error_))
            return false;
        if (state.name.empty()) return Fail(where, "the name is empty", error_);
        if (layer.FindState(state.name) >= 0)
            return Fail(where, "state \"" + state.name + "\" is declared twice", error_);
        // A state without a clip is allowed and keeps a null pointer, but a clip that is named
        // must be found.
        if (!clipName.empty()) {
            state.clip = FindClip(clipName);
            if (!state.clip) return Fail(where, "no clip \"" + clipName + "\"", error_);
        }
        if (!speedParameter.empty()) {
            state.speedParameter = c_.FindParameter(speedParameter);
            // The negative test comes first because the index is used on the vector right after
            // it. An int parameter is refused just like an unknown one.
            if (state.speedParameter < 0 ||
                c_.parameters[state.speedParameter].type != AnimatorParameterType::Float)
                return Fail(where, "no float parameter \"" + speedParameter + "\"", error_);
        }
        // A state "Idle" in layer "Base" gets the path "Base.Idle".
        state.fullPath = layer.name + "." + state.name;
        // curveTargets runs parallel to the clip's curves: entry k is the pose target of curve k.
        // Both must keep the same order and length.
        if (state.clip)
            for (const ClipCurve& curve : state.clip->curves)
                state.curveTargets.push_back(TargetIndex(curve.path, curve.property));
        layer.states.push_back(std::move(state));
        return true;
    }

    // Finds the target or appends it, so clips in any state or layer that animate the same
    // property of the same path share one index. If "Arm" position is the first target it gets 0,
    // and a later clip with that curve gets 0 again. Targets are never removed or reordered here,
    // which keeps earlier indices valid.
    int TargetIndex(const std::string& path, CurveProperty property) {
        for (size_t i = 0; i < c_.poseTargets.size(); ++i)
            if (c_.poseTargets[i].path == path && c_.poseTargets[i].property == property)
                return static_cast<int>(i);
        c_.poseTargets.push_back({path, property});
        return static_cast<int>(c_.poseTargets.size() - 1);
    }

    // Here out is a transition list inside the same layer that is passed as const. Appending to it
    // leaves the state names and their order alone, so FindState stays correct during the loop.
    bool ReadTransitions(const JsonValue& list, const AnimatorLayer& layer, bool anyState,
                         const std::string& where, std::vector<AnimatorTransition>& out) {
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            AnimatorTransition t;
            if (!ReadTransition(list[i], layer, anyState,
                                where + " transition " + std::to_string(i), t))
                return false;
            out.push_back(std::move(t));
        }
        return true;
    }

    bool ReadTransition(const JsonValue& json, const AnimatorLayer& layer, bool anyState,
                        const std::string& where, AnimatorTransition& t) {
        std::string to;
        // A named list keeps the array behind it alive until the end of the function.
        std::initializer_list<std::string_view> keys = {
            "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"};
        if (!CheckObject(json, keys, where, error_) ||
            !ReadString(json, "to", to, true, where, error_) ||
            !ReadFloat(json, "duration", t.duration, false, where, error_) ||
            !ReadFloat(json, "offset", t.offset, false, where, error_) ||
            !ReadBool(json, "canTransitionToSelf", t.canTransitionToSelf, false, where, error_))
            return false;
        // Presence is what counts, so even an explicit false is refused on an ordinary transition.
        if (!anyState && Json::Find(json, "canTransitionToSelf"))
            return Fail(where, "\"canTransitionToSelf\" is for any-state transitions", error_);
        // The search covers this layer only, so a transition cannot lead into another layer.
        t.destination = layer.FindState(to);
        if (t.destination < 0) return Fail(where, "no state \"" + to + "\"", error_);
        // hasExitTime separates an exit time of 0 from none at all. There is no upper limit: 2.5
        // is accepted as well as 0.9.
        if (Json::Find(json, "exitTime")) {
            t.hasExitTime = true;
            if (!ReadFloat(json, "exitTime", t.exitTime, true, where, error_)) return false;
            if (t.exitTime < 0) return Fail(where, "the exit time is negative", error_);
        }
        if (t.duration < 0) return Fail(where, "the duration is negative", error_);
        // Both ends are allowed, so an offset of exactly 0 or 1 passes.
        if (t.offset < 0 || t.offset > 1)
            return Fail(where, "the offset is outside 0 to 1", error_);
        bool ok = true;
        const JsonValue* conditions = List(json, "conditions", where, error_, ok);
        if (!ok) return false;
        if (conditions) {
            for (rapidjson::SizeType i = 0; i < conditions->Size(); ++i) {
                TransitionCondition c;
                if (!ReadCondition((*conditions)[i], where + " condition " + std::to_string(i), c))
                    return false;
                t.conditions.push_back(c);
            }
        }
        // Without either it would fire on every frame.
        if (!t.hasExitTime && t.conditions.empty())
            return Fail(where, "needs an exit time or a condition", error_);
        return true;
    }

    // Stores the parameter as an index, then checks that the mode suits its type.
    bool ReadCondition(const JsonValue& json, const std::string& where, TransitionCondition& c) {
        std::string parameter, mode;
        if (!CheckObject(json, {"parameter", "mode", "threshold"}, where, error_) ||
            !ReadString(json, "parameter", parameter, true, where, error_) ||
            !ReadString(json, "mode", mode, true, where, error_))
            return false;
        c.parameter = c_.FindParameter(parameter);
        if (c.parameter < 0) return Fail(where, "no parameter \"" + parameter + "\"", error_);
        if (!ReadMode(mode, c.mode)) return Fail(where, "unknown mode \"" + mode + "\"", error_);
        AnimatorParameterType type = c_.parameters[c.parameter].type;
        bool numeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        bool flag = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
        // Numeric parameters need a comparing mode, bools and triggers need if or ifNot, so
        // exactly one of the two flags must be true. A float with "if" gives true and true, a bool
        // with "greater" gives false and false, and both are refused. A float with "greater" gives
        // true and false and passes.
        if (numeric == flag)
            return Fail(where,
                        "mode \"" + mode + "\" does not apply to " +
                            AnimatorParameterTypeName(type) + " parameter \"" + parameter + "\"",
                        error_);
        // For if and ifNot the threshold is not read and stays 0.
        if (numeric && !ReadFloat(json, "threshold", c.threshold, true, where, error_))
            return false;
        return true;
    }

    AnimatorController& c_;
    const AnimatorController::ClipSource& clipSource_;
    std::string& error_;
    // Needed only while loading. A clip used by a state lives on through the state's shared
    // pointer, and an unused one is freed with the reader.
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> ownClips_;
};

}  // namespace

// The name is set before reading because it begins the error messages. Success is told by the
// returned pointer, as nothing here clears an old text in error.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const JsonValue& json,
                                                                 std::string name,
                                                                 const ClipSource& clips,
                                                                 std::string& error) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::move(name);
    ControllerReader reader(*controller, clips, error);
    if (!reader.Read(json)) return nullptr;
    return controller;
}

}  // namespace engine
