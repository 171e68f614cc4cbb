#pragma once
// An animation state machine asset, shared by every animator that runs it: parameters, layers
// of states (each with a clip or none and a speed) and the transitions between them. Animators
// keep their own parameter values and playing states.
//
// JSON (content/anim/controllers/NAME.json):
//   {"parameters": [{"name": "Speed", "type": "float", "default": 0},   // float, int, bool,
//                   {"name": "Jump", "type": "trigger"}],               // trigger
//    "clips": {"Walk": {...clip...}},        // optional clips of this controller only
//    "layers": [{"name": "Base", "weight": 1, "defaultState": "Idle",
//                "states": [{"name": "Idle", "clip": "Idle", "speed": 1, "speedParameter": "",
//                            "transitions": [{"to": "Walk", "duration": 0.1, "exitTime": 0.9,
//                                             "offset": 0,
//                                             "conditions": [{"parameter": "Speed",
//                                                             "mode": "greater",
//                                                             "threshold": 0.1}]}]}],
//                "anyState": [{"to": "Fall", "conditions": [...], "canTransitionToSelf": false}]}]}
// A state's clip is looked up among the controller's own clips, then in the clip library.
// Condition modes: "greater", "less", "equals", "notEquals" (float and int parameters), "if",
// "ifNot" (bool and trigger parameters). A transition has an exit time when "exitTime" is
// given; it needs an exit time or at least one condition. Durations are seconds.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
const char* AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { Greater, Less, Equals, NotEquals, If, IfNot };

struct TransitionCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int destination = -1;  // state index in the layer
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;                // normalised time of the source state
    float duration = 0;                // seconds of cross-fade
    float offset = 0;                  // normalised start time of the destination
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    std::string fullPath;                       // "Layer.State"
    std::shared_ptr<const AnimationClip> clip;  // none: an empty state one second long
    float speed = 1;
    int speedParameter = -1;  // a float parameter multiplying `speed`, or -1
    std::vector<AnimatorTransition> transitions;
    // For each curve of `clip`: its index in the controller's pose targets.
    std::vector<int> curveTargets;

    float Length() const { return clip ? clip->length : 1.0f; }
    bool Loops() const { return clip && clip->loop; }
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;  // the first layer always plays at full weight
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    int FindState(std::string_view stateName) const;
};

// One transform property that some clip of the controller animates.
struct PoseTarget {
    std::string path;
    CurveProperty property = CurveProperty::Position;
};

class AnimatorController {
public:
    using ClipSource = std::function<std::shared_ptr<const AnimationClip>(const std::string&)>;

    std::string name;
    std::vector<AnimatorParameter> parameters;  // add through AddParameter
    std::vector<AnimatorLayer> layers;
    std::vector<PoseTarget> poseTargets;

    // None (and the reason in `error`) when the JSON is malformed or names an unknown
    // parameter, state or clip. `clips` finds clips that are not the controller's own.
    static std::shared_ptr<AnimatorController> FromJson(const JsonValue& json, std::string name,
                                                        const ClipSource& clips,
                                                        std::string& error);

    // Index of the new parameter, or -1 when one of that name exists.
    int AddParameter(AnimatorParameter parameter);
    int FindParameter(std::string_view parameterName) const;
    int FindLayer(std::string_view layerName) const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> parameterIndex_;
};

}  // namespace engine
