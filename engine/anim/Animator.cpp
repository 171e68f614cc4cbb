/*
 * Plays a controller's state machine: each frame the playheads of every layer move on, clip events
 * go out, transitions may switch states, and the blended pose is written. Playback calls and
 * queries first go through Ready, which builds parameters, layers and pose targets when the
 * controller differs, so even const queries can change the mutable state. Event handlers may call
 * back into the animator in mid-update; epoch_ and the generation of each layer let the running
 * update notice a reset or a switch and stop.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEvents.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

TR_REGISTER_COMPONENT(Animator)

// ---- set-up -----------------------------------------------------------------------------------

bool Animator::Ready(const char* operation) const {
    // The public `controller` field can be reassigned at any time, so each call compares it with
    // the one the runtime state was built from. A null `operation` asks quietly, without the
    // warning for a missing controller.
    AnimatorController* wanted = controller.Get();
    if (wanted != controller_.get()) {
        // Another controller: its clips animate other properties, so put ours back first.
        pose_.Unbind();
        controller_ = controller.Shared();
        if (controller_) {
            // Bound in list order into an emptied pose, so a pose index equals the index in
            // poseTargets, also after a missing child.
            for (const PoseTarget& target : controller_->poseTargets) {
                bool found = false;
                pose_.Bind(GetTransform(), target.path, target.property, found);
                if (!found)
                    Warn(Describe() + ": no child \"" + target.path +
                         "\" for the curves of controller \"" + controller_->name + "\"");
            }
        }
        // Runs for a controller that became none as well, which leaves the parameters and layers
        // empty.
        Reset();
    }
    if (!controller_ && operation)
        Warn(Describe() + " has no controller (" + operation + " ignored)");
    return controller_ != nullptr;
}

void Animator::Reset() const {
    // Tells an update that is waiting on an event handler that its layer references and indices
    // are out of date.
    ++epoch_;
    parameters_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters) {
        ParameterValue v{};
        switch (p.type) {
            case AnimatorParameterType::Float:
                v.f = p.defaultFloat;
                break;
            case AnimatorParameterType::Int:
                v.i = p.defaultInt;
                break;
            case AnimatorParameterType::Bool:
                v.b = p.defaultBool;
                break;
            case AnimatorParameterType::Trigger:
                v.b = false;
                break;
        }
        // Kept in the controller's order: conditions, speed parameters and the setters use one
        // index for both the definition and the value.
        parameters_.push_back(v);
    }
    for (const AnimatorLayer& def : controller_->layers) {
        LayerRun run;
        run.weight = def.weight;
        Begin(run.current, def, def.defaultState, 0);
        layers_.push_back(run);
    }
}

void Animator::OnEnable() {
    if (auto* system = GetWorld().System<AnimationSystem>()) system->Add(this);
}

void Animator::OnDisable() {
    if (auto* system = GetWorld().System<AnimationSystem>()) system->Remove(this);
    // With the flag set, the pose, parameters and playheads stay as they are and carry on once
    // OnEnable adds the driver again.
    if (keepStateOnDisable) return;
    // Back to the rest pose; the next use binds and starts afresh.
    ++epoch_;
    pose_.Unbind();
    // An empty controller_ makes the next Ready see a difference, so it binds again and reads new
    // rest values from the transforms.
    controller_.reset();
    parameters_.clear();
    layers_.clear();
}

void Animator::OnDestroy() {
    // The system holds plain pointers, so the animator must leave its list before it goes. Remove
    // does nothing when OnDisable has already taken it out.
    if (auto* system = GetWorld().System<AnimationSystem>()) system->Remove(this);
}

const AnimatorController* Animator::Controller() const {
    return Ready(nullptr) ? controller_.get() : nullptr;
}

// ---- messages ---------------------------------------------------------------------------------

void Animator::Warn(const std::string& text) const {
    // The whole text is the key: the same bad name used by SetBool and GetBool gives two lines,
    // while repeating either call gives no more. Reset does not clear the set.
    if (warned_.insert(text).second) Log::Warning(text);
}

std::string Animator::Describe() const {
    return "Animator on \"" + GetEntity().name + "\"";
}

bool Animator::ValidLayer(int layer, const char* operation) const {
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
    Warn(Describe() + ": no layer " + std::to_string(layer) + " (" + operation + " ignored)");
    return false;
}

// Needs a controller, so call Ready first. Splits the text at the first dot and tries layer and
// state, then falls back to the whole text as a state name, so a state with a dot in its own name
// is still found. The two outputs are set only when it returns true.
bool Animator::Resolve(std::string_view state, int layer, const char* operation, int& outLayer,
                       int& outState) const {
    if (layer != -1 && !ValidLayer(layer, operation)) return false;
    const auto& defs = controller_->layers;
    size_t dot = state.find('.');
    if (dot != std::string_view::npos) {
        int named = controller_->FindLayer(state.substr(0, dot));
        int found = named >= 0 ? defs[named].FindState(state.substr(dot + 1)) : -1;
        if (found >= 0) {
            // An explicit layer that contradicts the named one ends the search here instead of
            // falling back to the whole text.
            if (layer != -1 && layer != named) {
                Warn(Describe() + ": state \"" + std::string(state) + "\" is not on layer " +
                     std::to_string(layer) + " (" + operation + " ignored)");
                return false;
            }
            outLayer = named;
            outState = found;
            return true;
        }
    }
    for (int i = 0; i < static_cast<int>(defs.size()); ++i) {
        if (layer != -1 && i != layer) continue;
        int found = defs[i].FindState(state);
        if (found >= 0) {
            outLayer = i;
            outState = found;
            return true;
        }
    }
    Warn(Describe() + ": no state \"" + std::string(state) + "\" in controller \"" +
         controller_->name + "\"" + (layer != -1 ? " on layer " + std::to_string(layer) : "") +
         " (" + operation + " ignored)");
    return false;
}

// Turns a name into an index into parameters_, or -1 after a warning. The type has to match
// because ParameterValue is an untagged union, and reading another member than the one written
// would be meaningless. `orTrigger` lets GetBool accept triggers, which are stored in `b` too.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* operation,
                        bool orTrigger) const {
    if (!Ready(operation)) return -1;
    int index = controller_->FindParameter(name);
    if (index < 0) {
        Warn(Describe() + ": no parameter \"" + std::string(name) + "\" in controller \"" +
             controller_->name + "\" (" + operation + " ignored)");
        return -1;
    }
    AnimatorParameterType actual = controller_->parameters[index].type;
    bool compatible = actual == type || (orTrigger && actual == AnimatorParameterType::Trigger);
    if (!compatible) {
        Warn(Describe() + ": parameter \"" + std::string(name) + "\" is of type " +
             AnimatorParameterTypeName(actual) + ", not " + AnimatorParameterTypeName(type) + " (" +
             operation + " ignored)");
        return -1;
    }
    return index;
}

// ---- playing states ---------------------------------------------------------------------------

void Animator::Begin(Playing& p, const AnimatorLayer& layer, int state,
                     float normalizedTime) const {
    p.state = state;
    // Turns normalised time into seconds: 0.25 of a 2 second clip starts at 0.5. A negative start
    // becomes 0.
    p.time = static_cast<double>(std::max(normalizedTime, 0.0f)) * layer.states[state].Length();
    p.fresh = true;
}

void Animator::Play(std::string_view state, int layer, std::optional<float> normalizedTime) {
    int li = 0, si = 0;
    if (!Ready("Play") || !Resolve(state, layer, "Play", li, si)) return;
    LayerRun& run = layers_[li];
    // The state already playing keeps its time, so its events keep the clip's cadence.
    if (si == run.current.state && !normalizedTime) return;
    // Dropping the fading state takes it out of the pose at once and stops its events.
    run.fading.state = -1;
    Begin(run.current, controller_->layers[li], si, normalizedTime.value_or(0));
    // Counted for a restart of the same state too, so an update that is sending events for the old
    // playhead stops.
    ++run.generation;
}

void Animator::CrossFade(std::string_view state, float durationSeconds, int layer,
                         std::optional<float> normalizedTime) {
    // Written as a negated comparison so that a NaN duration also switches at once and never
    // becomes a fade length.
    if (!(durationSeconds > 0)) {
        Play(state, layer, normalizedTime);
        return;
    }
    int li = 0, si = 0;
    if (!Ready("CrossFade") || !Resolve(state, layer, "CrossFade", li, si)) return;
    LayerRun& run = layers_[li];
    if (si == run.current.state && !normalizedTime) return;
    // There is room for one outgoing state only: a cross-fade begun during another one drops the
    // older outgoing state and fades from the one that was coming in.
    run.fading = run.current;
    run.fadeDuration = durationSeconds;
    run.fadeElapsed = 0;
    Begin(run.current, controller_->layers[li], si, normalizedTime.value_or(0));
    ++run.generation;
}

float Animator::StateSpeed(const AnimatorState& state) const {
    float s = state.speed;
    if (state.speedParameter >= 0) s *= parameters_[state.speedParameter].f;
    // Zero, negative and NaN products all give 0, so time never runs backwards and the event
    // search gets an ordered range.
    return s > 0 ? s : 0;
}

bool Animator::StillCurrent(const std::shared_ptr<LifeToken>& life, unsigned epoch, int layer,
                            unsigned generation) const {
    // The order matters: members may be read only while the animator lives, and `layer` is known
    // to fit layers_ only while the epoch is unchanged.
    return life->self && epoch == epoch_ && layers_[layer].generation == generation;
}

void Animator::SendEvent(const ClipEvent& event, const AnimationClip& clip) {
    EventDelivery delivery = SendAnimationEvent(GetEntity(), event);
    if (!delivery.error.empty())
        Warn(Describe() + ": animation event \"" + event.function + "\" of clip \"" + clip.name +
             "\": " + delivery.error);
    else if (delivery.receivers == 0)
        Warn(Describe() + ": animation event \"" + event.function + "\" of clip \"" + clip.name +
             "\" has no receiver");
}

// Moves one playhead and sends the events it passed. Returns false when a handler destroyed or
// reset the animator or switched this layer; the caller must then drop its references into
// layers_.
bool Animator::AdvanceState(int layer, Playing& p, double delta, double& prevNormalized,
                            double& normalized, bool& fresh) {
    const AnimatorState& state = controller_->layers[layer].states[p.state];
    const double from = p.time;
    fresh = p.fresh;
    // Time and outputs are settled before any event goes out, because `p` lies inside layers_,
    // which a reset in a handler rebuilds. Handlers that query the state thus see the time at the
    // end of this step.
    p.time += delta * StateSpeed(state);
    p.fresh = false;
    prevNormalized = from / state.Length();
    normalized = p.time / state.Length();
    if (!state.clip || state.clip->events.empty()) return true;
    // Handlers may switch this layer, reset or destroy the animator: stop at once if so.
    std::shared_ptr<LifeToken> life = Life();
    const unsigned epoch = epoch_, generation = layers_[layer].generation;
    const AnimationClip& clip = *state.clip;
    return clip.ForEachEventBetween(from, p.time, fresh, clip.loop, [&](const ClipEvent& e) {
        SendEvent(e, clip);
        return StillCurrent(life, epoch, layer, generation);
    });
}

void Animator::AdvanceAnimation(float deltaSeconds) {
    if (!HasStarted() || !Ready("update")) return;
    // Keeps the clips alive whatever the handlers do to this animator.
    std::shared_ptr<AnimatorController> keep = controller_;
    std::shared_ptr<LifeToken> life = Life();
    const unsigned epoch = epoch_;
    // Clip time for this frame: 0.02 seconds at speed 1.5 gives 0.03. A negative animator speed
    // gives 0 and holds everything still.
    const double delta = std::max(0.0f, deltaSeconds * speed);
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        const unsigned generation = layers_[li].generation;
        double prev = 0, now = 0;
        bool fresh = false;
        // The outgoing state goes first. Its prev, now and fresh are overwritten by the current
        // state below, the one whose times the transitions test.
        if (layers_[li].fading.state >= 0 &&
            !AdvanceState(li, layers_[li].fading, delta, prev, now, fresh)) {
            // A destroyed or reset animator ends the whole update without writing a pose. A mere
            // switch skips only the rest of this layer, whose new state starts to move next frame.
            if (!life->self || epoch != epoch_) return;
            continue;
        }
        if (!AdvanceState(li, layers_[li].current, delta, prev, now, fresh)) {
            if (!life->self || epoch != epoch_) return;
            continue;
        }
        // Taken only after the handlers have run, since a reset would have left an earlier
        // reference dangling.
        LayerRun& run = layers_[li];
        if (run.fading.state >= 0) {
            // Uses the scaled delta, so a fade of 0.5 seconds takes 0.25 at animator speed 2. A
            // fade that ends here lets transitions be tested in the same frame.
            run.fadeElapsed += static_cast<float>(delta);
            if (run.fadeElapsed >= run.fadeDuration) run.fading.state = -1;
        }
        if (run.fading.state < 0 && run.generation == generation)
            EvaluateTransitions(li, prev, now, fresh);
    }
    ApplyPose();
}

// ---- transitions ------------------------------------------------------------------------------

bool Animator::TransitionHolds(const AnimatorTransition& t, const AnimatorState& from,
                               double prevNormalized, double normalized, bool fresh) const {
    if (t.hasExitTime) {
        // Without looping, an exit time once reached stays reached, so the conditions may also
        // come true in a later frame.
        if (normalized < t.exitTime) return false;
        if (from.Loops()) {
            // A looping state leaves at its exit time within a loop: the first mark
            // exitTime + k (k = 0, 1, ...) not yet passed must lie within this frame.
            double mark = t.exitTime + std::max(0.0, std::ceil(prevNormalized - t.exitTime));
            // With exitTime 0.75 and a frame from 1.6 to 1.8, ceil(0.85) is 1 and the mark 1.75
            // lies inside. A frame starting exactly at 1.75 has used that mark already and waits
            // for 2.75, unless the state was just entered there.
            if (!fresh && mark <= prevNormalized) mark += 1;
            if (mark > normalized) return false;
        }
    }
    for (const TransitionCondition& c : t.conditions) {
        const ParameterValue& v = parameters_[c.parameter];
        double value = 0;
        switch (controller_->parameters[c.parameter].type) {
            case AnimatorParameterType::Float:
                value = v.f;
                break;
            case AnimatorParameterType::Int:
                value = v.i;
                break;
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger:
                // For bools and triggers, If wants true and every other mode wants false. The
                // `continue` moves on to the next condition, past the numeric comparison.
                if (v.b != (c.mode == ConditionMode::If)) return false;
                continue;
        }
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::Greater:
                holds = value > c.threshold;
                break;
            case ConditionMode::Less:
                holds = value < c.threshold;
                break;
            case ConditionMode::Equals:
                holds = value == c.threshold;
                break;
            case ConditionMode::NotEquals:
                holds = value != c.threshold;
                break;
            default:
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::EvaluateTransitions(int layer, double prevNormalized, double normalized,
                                   bool fresh) {
    const AnimatorLayer& def = controller_->layers[layer];
    const int current = layers_[layer].current.state;
    const AnimatorState& state = def.states[current];
    // Any-state transitions come before the state's own, and the first that holds in list order
    // wins, so a layer takes at most one per update.
    for (const AnimatorTransition& t : def.anyStateTransitions) {
        if (t.destination == current && !t.canTransitionToSelf) continue;
        if (TransitionHolds(t, state, prevNormalized, normalized, fresh)) return Take(layer, t);
    }
    for (const AnimatorTransition& t : state.transitions)
        if (TransitionHolds(t, state, prevNormalized, normalized, fresh)) return Take(layer, t);
}

void Animator::Take(int layer, const AnimatorTransition& t) {
    // Cleared at once, so a layer with a higher index, evaluated later in the same update, no
    // longer sees the trigger.
    for (const TransitionCondition& c : t.conditions)
        if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
            parameters_[c.parameter].b = false;
    LayerRun& run = layers_[layer];
    if (t.duration > 0) {
        run.fading = run.current;
        run.fadeDuration = t.duration;
        run.fadeElapsed = 0;
    } else {
        run.fading.state = -1;
    }
    // The offset is a normalised start time, and it must be applied after the old playhead was
    // copied to `fading` above.
    Begin(run.current, controller_->layers[layer], t.destination, t.offset);
    ++run.generation;
}

// ---- pose -------------------------------------------------------------------------------------

void Animator::ApplyPose() {
    // Clips without curves need no pose work; their events and transitions have already been
    // handled.
    if (pose_.Count() == 0) return;
    pose_.BeginFrame();
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        const LayerRun& run = layers_[li];
        // The bottom layer counts fully whatever its stored weight. A layer of weight 0 is skipped
        // before it adds samples, so it needs no EndLayer.
        float weight = li == 0 ? 1.0f : std::clamp(run.weight, 0.0f, 1.0f);
        if (weight <= 0) continue;
        const AnimatorLayer& def = controller_->layers[li];
        if (run.fading.state >= 0) {
            // No division by zero: CrossFade and Take set a fading state only with a duration
            // above 0. At 0.1 of 0.4 seconds f is 0.25, and the outgoing state keeps 0.75.
            float f = std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f);
            AddStatePose(run.fading, def, 1 - f);
            AddStatePose(run.current, def, f);
        } else {
            AddStatePose(run.current, def, 1);
        }
        pose_.EndLayer(weight);
    }
    pose_.Apply();
}

void Animator::AddStatePose(const Playing& p, const AnimatorLayer& layer, float weight) {
    const AnimatorState& state = layer.states[p.state];
    // A state without a clip adds no samples, so lower layers, or the rest values, show through.
    if (!state.clip) return;
    float t = state.clip->LocalTime(p.time);
    // curveTargets runs parallel to the clip's curves: entry i is the pose index that curve i
    // writes to.
    for (size_t i = 0; i < state.clip->curves.size(); ++i)
        pose_.AddSample(state.curveTargets[i], state.clip->curves[i].Sample(t), weight);
}

// ---- parameters -------------------------------------------------------------------------------

void Animator::SetFloat(std::string_view name, float value) {
    int i = Parameter(name, AnimatorParameterType::Float, "SetFloat");
    if (i >= 0) parameters_[i].f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = Parameter(name, AnimatorParameterType::Int, "SetInteger");
    if (i >= 0) parameters_[i].i = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Parameter(name, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0) parameters_[i].b = value;
}

void Animator::SetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger");
    // Stays set until a transition that lists it is taken, ResetTrigger clears it, or the animator
    // resets.
    if (i >= 0) parameters_[i].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i >= 0) parameters_[i].b = false;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    // A refused lookup reads as 0, which cannot be told from a stored 0; HasParameter checks for
    // the name without a warning.
    return i >= 0 ? parameters_[i].f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? parameters_[i].i : 0;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool, "GetBool", true);
    return i >= 0 && parameters_[i].b;
}

bool Animator::HasParameter(std::string_view name) const {
    return Ready(nullptr) && controller_->FindParameter(name) >= 0;
}

std::vector<AnimatorParameterValue> Animator::ParameterValues() const {
    std::vector<AnimatorParameterValue> out;
    if (!Ready(nullptr)) return out;
    for (size_t i = 0; i < parameters_.size(); ++i) {
        const AnimatorParameter& def = controller_->parameters[i];
        AnimatorParameterValue v;
        v.name = def.name;
        v.type = def.type;
        switch (def.type) {
            case AnimatorParameterType::Float:
                v.floatValue = parameters_[i].f;
                break;
            case AnimatorParameterType::Int:
                v.intValue = parameters_[i].i;
                break;
            // Bools and triggers share this case because both live in `b`.
            default:
                v.boolValue = parameters_[i].b;
                break;
        }
        out.push_back(std::move(v));
    }
    return out;
}

// ---- layers and state queries -----------------------------------------------------------------

int Animator::LayerCount() const {
    return Ready(nullptr) ? static_cast<int>(layers_.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (!Ready("GetLayerIndex")) return -1;
    int index = controller_->FindLayer(layerName);
    if (index < 0)
        Warn(Describe() + ": no layer \"" + std::string(layerName) + "\" in controller \"" +
             controller_->name + "\"");
    return index;
}

std::string Animator::GetLayerName(int layer) const {
    if (!Ready("GetLayerName") || !ValidLayer(layer, "GetLayerName")) return {};
    return controller_->layers[layer].name;
}

float Animator::GetLayerWeight(int layer) const {
    if (!Ready("GetLayerWeight") || !ValidLayer(layer, "GetLayerWeight")) return 0;
    return layer == 0 ? 1.0f : layers_[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!Ready("SetLayerWeight") || !ValidLayer(layer, "SetLayerWeight")) return;
    // Layer 0 stores the value too, but GetLayerWeight and ApplyPose keep using 1 for it.
    layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

// `p` must hold a real state; GetFadingStateInfo checks for -1 before it calls this.
AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
    const AnimatorState& state = controller_->layers[layer].states[p.state];
    AnimatorStateInfo info;
    info.name = state.name;
    info.fullPath = state.fullPath;
    info.length = state.Length();
    info.loop = state.Loops();
    // Not wrapped for loops: 4.5 seconds into a 2 second clip gives 2.25.
    info.normalizedTime = static_cast<float>(p.time / state.Length());
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (!Ready("GetCurrentStateInfo") || !ValidLayer(layer, "GetCurrentStateInfo")) return {};
    return Info(layer, layers_[layer].current);
}

std::optional<AnimatorStateInfo> Animator::GetFadingStateInfo(int layer) const {
    if (!Ready("GetFadingStateInfo") || !ValidLayer(layer, "GetFadingStateInfo")) return {};
    const LayerRun& run = layers_[layer];
    if (run.fading.state < 0) return std::nullopt;
    return Info(layer, run.fading);
}

bool Animator::IsInTransition(int layer) const {
    if (!Ready("IsInTransition") || !ValidLayer(layer, "IsInTransition")) return false;
    return layers_[layer].fading.state >= 0;
}

float Animator::TransitionProgress(int layer) const {
    // An unusable layer or a missing controller also answers 1, so code waiting for the end of a
    // fade does not hang.
    if (!Ready("TransitionProgress") || !ValidLayer(layer, "TransitionProgress")) return 1;
    const LayerRun& run = layers_[layer];
    if (run.fading.state < 0) return 1;
    return std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f);
}

}  // namespace engine
