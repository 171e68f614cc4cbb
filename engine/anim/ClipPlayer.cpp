/*
 * Plays clips on an entity's transforms, with at most two running at once: the current one and the
 * one it is fading from. Play and CrossFade install a clip through Begin, and each
 * AdvanceAnimation moves the clocks, sends the events passed on the way and then blends and
 * applies the pose. The player is registered with the AnimationSystem from OnEnable to OnDisable.
 * Event handlers may switch clips or destroy the player in the middle of a step, so Advance
 * watches generation_ and a life token.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>

#include "engine/anim/AnimationEvents.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

TR_REGISTER_COMPONENT(ClipPlayer)

void ClipPlayer::Warn(const std::string& text) {
    // Each distinct text is logged once per player, which keeps a problem met on every frame from
    // flooding the log.
    if (warned_.insert(text).second) Log::Warning(text);
}

// A clip matches by its asset name or by the name stored in the clip. The default clip is tried
// first, then the list in order, and the first match wins.
std::shared_ptr<AnimationClip> ClipPlayer::Find(std::string_view clipName) {
    auto matches = [&](const AssetRef<AnimationClip>& ref) {
        return !ref.Empty() && (ref.Name() == clipName || (ref.Get() && ref->name == clipName));
    };
    if (matches(clip)) return clip.Shared();
    for (const AssetRef<AnimationClip>& ref : clips)
        if (matches(ref)) return ref.Shared();
    return nullptr;
}

bool ClipPlayer::Play() {
    if (clip.Empty() || !clip.Get()) {
        Warn("ClipPlayer on \"" + GetEntity().name + "\" has no default clip");
        return false;
    }
    return Play(clip->name);
}

bool ClipPlayer::Play(std::string_view clipName, std::optional<float> normalizedTime) {
    std::shared_ptr<AnimationClip> c = Find(clipName);
    if (!c) {
        Warn("ClipPlayer on \"" + GetEntity().name + "\": no clip \"" + std::string(clipName) +
             "\"");
        return false;
    }
    // Asking for the clip that already plays leaves it running, so this may be called every frame.
    // Passing a time, even 0, forces a restart.
    if (c == current_.clip && IsPlaying() && !normalizedTime) return true;
    fading_ = {};
    Begin(std::move(c), normalizedTime.value_or(0));
    return true;
}

bool ClipPlayer::CrossFade(std::string_view clipName, float durationSeconds,
                           std::optional<float> normalizedTime) {
    // Written as a negation so that NaN also ends up in Play. A fade therefore always has a
    // positive duration, which ApplyPose divides by.
    if (!(durationSeconds > 0)) return Play(clipName, normalizedTime);
    std::shared_ptr<AnimationClip> c = Find(clipName);
    if (!c) {
        Warn("ClipPlayer on \"" + GetEntity().name + "\": no clip \"" + std::string(clipName) +
             "\"");
        return false;
    }
    if (c == current_.clip && IsPlaying() && !normalizedTime) return true;
    // Must come before Begin, which overwrites current_. A fade already under way loses its older
    // clip, since there is room for only one.
    fading_ = current_;
    fadeDuration_ = durationSeconds;
    fadeElapsed_ = 0;
    Begin(std::move(c), normalizedTime.value_or(0));
    return true;
}

void ClipPlayer::Begin(std::shared_ptr<AnimationClip> c, float normalizedTime) {
    // A normalized time of 0.25 in a 2 second clip starts at 0.5 seconds, and negative values
    // start at 0. The length is read before c is moved away below.
    current_.time = static_cast<double>(std::max(normalizedTime, 0.0f)) * c->length;
    current_.fresh = true;
    current_.loop = c->loop;
    current_.clip = std::move(c);
    // Tells an event walk in progress that its clips have changed.
    ++generation_;
}

void ClipPlayer::Stop() {
    current_ = {};
    fading_ = {};
    ++generation_;
    ApplyPose();
}

void ClipPlayer::SetLooping(bool loop) {
    current_.loop = loop;
}

bool ClipPlayer::IsPlaying() const {
    // A clip that does not loop stops counting as playing at its end, but stays in current_ and
    // goes on being posed.
    return current_.clip && (current_.loop || current_.time < current_.clip->length);
}

bool ClipPlayer::IsPlaying(std::string_view clipName) const {
    return IsPlaying() && current_.clip->name == clipName;
}

std::string ClipPlayer::CurrentClipName() const {
    return current_.clip ? current_.clip->name : std::string();
}

// The clock is not wrapped, so a looping 2 second clip at 5 seconds gives 2.5.
float ClipPlayer::NormalizedTime() const {
    return current_.clip ? static_cast<float>(current_.time / current_.clip->length) : 0.0f;
}

void ClipPlayer::Start() {
    // A clip started by a call before Start is kept.
    if (playAutomatically && !clip.Empty() && !current_.clip) Play();
}

void ClipPlayer::OnEnable() {
    if (auto* system = GetWorld().System<AnimationSystem>()) system->Add(this);
    // Re-enabled after a first start: begin again as on the first start.
    if (HasStarted() && playAutomatically && !clip.Empty() && !current_.clip) Play();
}

// Drops the bindings as well as the clips, so children are looked up again after the next enable.
void ClipPlayer::OnDisable() {
    if (auto* system = GetWorld().System<AnimationSystem>()) system->Remove(this);
    current_ = {};
    fading_ = {};
    ++generation_;
    pose_.Unbind();
    targetIndex_.clear();
    curveTargets_.clear();
}

void ClipPlayer::OnDestroy() {
    if (auto* system = GetWorld().System<AnimationSystem>()) system->Remove(this);
}

// The clock is moved before any event is sent, because a handler may replace p or destroy the
// player.
bool ClipPlayer::Advance(Playing& p, double delta) {
    const double from = p.time;
    const bool fresh = p.fresh;
    p.time += delta;
    p.fresh = false;
    if (p.clip->events.empty()) return true;
    // Keeps the clip and its event list alive if a handler drops the last other reference.
    std::shared_ptr<AnimationClip> keep = p.clip;
    std::shared_ptr<LifeToken> life = Life();
    const unsigned generation = generation_;
    return keep->ForEachEventBetween(from, p.time, fresh, p.loop, [&](const ClipEvent& e) {
        EventDelivery delivery = SendAnimationEvent(GetEntity(), e);
        // Must be the first check after sending: if the player is gone, no member may be touched.
        if (!life->self) return false;
        if (!delivery.error.empty())
            Warn("ClipPlayer on \"" + GetEntity().name + "\": animation event \"" + e.function +
                 "\" of clip \"" + keep->name + "\": " + delivery.error);
        else if (delivery.receivers == 0)
            Warn("ClipPlayer on \"" + GetEntity().name + "\": animation event \"" + e.function +
                 "\" of clip \"" + keep->name + "\" has no receiver");
        return generation == generation_;
    });
}

void ClipPlayer::AdvanceAnimation(float deltaSeconds) {
    if (!HasStarted()) return;
    std::shared_ptr<LifeToken> life = Life();
    // A negative speed gives a step of 0, so clips never run backwards.
    const double delta = std::max(0.0f, deltaSeconds * speed);
    // Advance returns false when a handler switched clips or destroyed the player.
    bool running =
        (!fading_.clip || Advance(fading_, delta)) && (!current_.clip || Advance(current_, delta));
    if (!life->self) return;
    // After an interrupted step the fade clock may belong to a new fade, so it is left alone.
    if (running && fading_.clip) {
        fadeElapsed_ += static_cast<float>(delta);
        if (fadeElapsed_ >= fadeDuration_) fading_ = {};
    }
    ApplyPose();
}

// Caches at two levels: per clip, and per path and property, so clips that share a property share
// its binding. A missing child still gets an entry, which keeps the result parallel to the clip's
// curves.
const std::vector<int>& ClipPlayer::TargetsOf(const AnimationClip& c) {
    auto it = curveTargets_.find(&c);
    if (it != curveTargets_.end()) return it->second;
    std::vector<int> targets;
    for (const ClipCurve& curve : c.curves) {
        auto key = std::make_pair(curve.path, curve.property);
        auto found = targetIndex_.find(key);
        if (found == targetIndex_.end()) {
            bool exists = false;
            int index = pose_.Bind(GetTransform(), curve.path, curve.property, exists);
            if (!exists)
                Warn("ClipPlayer on \"" + GetEntity().name + "\": no child \"" + curve.path +
                     "\" for the curves of clip \"" + c.name + "\"");
            found = targetIndex_.emplace(key, index).first;
        }
        targets.push_back(found->second);
    }
    return curveTargets_.emplace(&c, std::move(targets)).first->second;
}

void ClipPlayer::AddPose(const Playing& p, float weight) {
    if (!p.clip || p.clip->curves.empty()) return;
    const std::vector<int>& targets = TargetsOf(*p.clip);
    float t = p.clip->LocalTime(p.time, p.loop);
    for (size_t i = 0; i < p.clip->curves.size(); ++i)
        pose_.AddSample(targets[i], p.clip->curves[i].Sample(t), weight);
}

void ClipPlayer::ApplyPose() {
    // Bind the clips' targets before the frame starts, so their rest values are unanimated.
    if (current_.clip) TargetsOf(*current_.clip);
    if (fading_.clip) TargetsOf(*fading_.clip);
    if (pose_.Count() == 0) return;
    pose_.BeginFrame();
    if (fading_.clip) {
        // At 0.05 seconds of a 0.2 second fade f is 0.25, so the old clip weighs 0.75 and the new
        // one 0.25.
        float f = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
        AddPose(fading_, 1 - f);
        AddPose(current_, f);
    } else {
        AddPose(current_, 1);
    }
    pose_.EndLayer(1);
    pose_.Apply();
}

}  // namespace engine
