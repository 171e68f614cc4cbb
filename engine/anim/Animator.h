#pragma once
// Runs an animation state machine (an AnimatorController asset) on its entity: parameters,
// one playing state per layer, transitions and cross-fades, clip events delivered by name to
// the entity's components, and the clips' transform curves written to the entity's children.
//
// Behaviour callers rely on:
// - Play of the state a layer is already in (or fading into) without a normalised time does
//   nothing: the state keeps its time. Playing a state each time an action is asked for thus
//   neither restarts nor speeds up its clip, and the rate of the clip's events (the cadence of
//   an action) stays that of the clip. Give a normalised time (0 to start over) to restart it.
//   Play and CrossFade of another state start it at the given normalised time, or 0.
// - Play switches at once and drops a cross-fade in progress; CrossFade fades over seconds.
// - Each event fires once each time the playhead passes its time, also when one frame passes
//   several events or loops, and also for the state being faded out until the fade ends. The
//   start time of a state that was just entered counts as passed, so an event at 0 fires.
//   After Play leaves a state, no further event of it fires. Events of one layer fire in time
//   order; layers go in index order.
// - While a layer cross-fades, its transitions wait until the fade ends. A transition that
//   fires consumes the triggers in its conditions; a trigger no transition uses stays set.
// - Names are "State" (the first layer that has it) or "Layer.State". An unknown state, layer
//   or parameter, or a parameter of another type, logs one warning line per animator and name
//   and changes nothing.
// - States do not play backwards: a negative speed stops them.
// - Copies of an animator share its controller and start afresh from the default states and
//   parameter values. Disabling puts the animated properties back to rest and resets to the
//   same fresh start, unless `keepStateOnDisable`.
// - The animator owns each property its clips animate while they animate it (see
//   AnimationPose); events go to every component of its entity that has the handler.
// - An animator starts playing on its first frame after Start.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimationPose.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;          // "Wave"; empty when the animator has no controller
    std::string fullPath;      // "Upper.Wave"
    float normalizedTime = 0;  // loops count up: 2.25 is a quarter into the third loop
    float length = 0;          // seconds of its clip (1 for a state without a clip)
    bool loop = false;
    bool IsName(std::string_view n) const { return n == name || n == fullPath; }
};

struct AnimatorParameterValue {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;  // bools and triggers
};

class Animator : public Component, public AnimationDriver {
    TR_COMPONENT(Animator, Component)
public:
    AssetRef<AnimatorController> controller;
    float speed = 1;  // multiplies every state's speed and the cross-fades
    bool keepStateOnDisable = false;

    static void Reflect(TypeBuilder<Animator>& t) {
        t.Field("controller", &Animator::controller)
            .Field("speed", &Animator::speed)
            .Field("keepStateOnDisable", &Animator::keepStateOnDisable);
    }

    // `layer` -1: the layer named in "Layer.State", else the first layer with the state.
    void Play(std::string_view state, int layer = -1,
              std::optional<float> normalizedTime = std::nullopt);
    void CrossFade(std::string_view state, float durationSeconds, int layer = -1,
                   std::optional<float> normalizedTime = std::nullopt);

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;  // also reads whether a trigger is set
    bool HasParameter(std::string_view name) const;
    std::vector<AnimatorParameterValue> ParameterValues() const;

    int LayerCount() const;
    int GetLayerIndex(std::string_view layerName) const;  // -1 (and a warning) when unknown
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // The state the layer is in, or fading into.
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    std::string CurrentStateName(int layer = 0) const { return GetCurrentStateInfo(layer).name; }
    float NormalizedTime(int layer = 0) const { return GetCurrentStateInfo(layer).normalizedTime; }
    // The state being faded out, while a cross-fade runs.
    std::optional<AnimatorStateInfo> GetFadingStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    float TransitionProgress(int layer = 0) const;  // 0 to 1; 1 when not in a transition

    const AnimatorController* Controller() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void AdvanceAnimation(float deltaSeconds) override;

private:
    struct Playing {
        int state = -1;
        double time = 0;    // seconds of clip time since the state began
        bool fresh = true;  // its start time is still to be passed
    };
    struct LayerRun {
        Playing current;
        Playing fading;  // state -1 when no cross-fade runs
        float fadeDuration = 0, fadeElapsed = 0;
        float weight = 1;
        unsigned generation = 0;  // counts switches, so an advance overtaken by one stops
    };
    union ParameterValue {
        float f;
        int i;
        bool b;
    };

    bool Ready(const char* operation) const;
    void Reset() const;
    bool Resolve(std::string_view state, int layer, const char* operation, int& outLayer,
                 int& outState) const;
    bool ValidLayer(int layer, const char* operation) const;
    int Parameter(std::string_view name, AnimatorParameterType type, const char* operation,
                  bool orTrigger = false) const;
    void Warn(const std::string& text) const;
    std::string Describe() const;

    void Begin(Playing& p, const AnimatorLayer& layer, int state, float normalizedTime) const;
    float StateSpeed(const AnimatorState& state) const;
    bool AdvanceState(int layer, Playing& p, double delta, double& prevNormalized,
                      double& normalized, bool& fresh);
    bool StillCurrent(const std::shared_ptr<LifeToken>& life, unsigned epoch, int layer,
                      unsigned generation) const;
    void SendEvent(const ClipEvent& event, const AnimationClip& clip);
    void EvaluateTransitions(int layer, double prevNormalized, double normalized, bool fresh);
    bool TransitionHolds(const AnimatorTransition& t, const AnimatorState& from,
                         double prevNormalized, double normalized, bool fresh) const;
    void Take(int layer, const AnimatorTransition& t);
    void ApplyPose();
    void AddStatePose(const Playing& p, const AnimatorLayer& layer, float weight);
    AnimatorStateInfo Info(int layer, const Playing& p) const;

    // Runtime state, made on first use from the controller.
    mutable std::shared_ptr<AnimatorController> controller_;
    mutable std::vector<ParameterValue> parameters_;
    mutable std::vector<LayerRun> layers_;
    mutable AnimationPose pose_;
    mutable unsigned epoch_ = 0;  // counts resets, so an advance overtaken by one stops
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
