/*
 * Moves values from a start to an end over time. The Tweens factories read the starting value when
 * called, wrap the write in an apply callback and pass the state to the current world's
 * TweenSystem, which advances it on each animation update. The handle and the system share one
 * TweenState, so an ease or delay set on the handle after the start still takes effect. A tween
 * ends by finishing, by being killed or with its target; the list drops ended entries at the end
 * of an update.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
RegisterWorldSystem<TweenSystem> tweenSystemRegistration(500);

// done is set before any callback runs, so a handler that completes the same tween again cannot
// run it twice. apply gets exactly 1, whatever the easing curve.
void Finish(TweenState& s) {
    if (s.done) return;
    s.done = true;
    if (s.apply) s.apply(1);
    auto handlers = std::move(s.onComplete);
    for (auto& h : handlers)
        if (h) h();
}

// A tween made without a target has no token to lose and counts as alive.
bool TargetAlive(const TweenState& s) {
    return !s.target || s.target->self;
}

// Without a current world and its tween system nothing would advance the tween, so it jumps to its
// end value at once.
Tween Start(std::shared_ptr<TweenState> s) {
    World* w = World::Current();
    TweenSystem* system = w ? w->System<TweenSystem>() : nullptr;
    if (!system) {
        Finish(*s);
        return Tween(std::move(s));
    }
    return system->Add(std::move(s));
}

std::shared_ptr<TweenState> Make(float duration, const Object* target,
                                 std::function<void(float)> apply) {
    auto s = std::make_shared<TweenState>();
    // A negative duration becomes 0, which finishes on the first step after any delay.
    s->duration = std::max(duration, 0.0f);
    s->target = target ? target->Life() : nullptr;
    s->apply = std::move(apply);
    return s;
}
}  // namespace

float ApplyEase(Ease ease, float t) {
    // Only the input is clamped: OutBack at t = 0.5 gives about 1.09, past the end, before
    // settling at 1.
    t = Math::Clamp01(t);
    constexpr float pi = Math::Pi;
    switch (ease) {
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // Both halves meet at 0.5: from there on, t = 0.5 gives -1 + 3 * 0.5 = 0.5.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1) / 2;
        default:
            return t;
    }
}

Tween& Tween::OnComplete(std::function<void()> handler) {
    if (state_ && !state_->done && !state_->killed)
        state_->onComplete.push_back(std::move(handler));
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

// Replaces whatever delay is left. On a tween already under way it pauses progress for that long,
// because elapsed is kept.
Tween& Tween::SetDelay(float seconds) {
    if (state_) state_->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (state_) state_->useUnscaledTime = unscaledTime;
    return *this;
}

void Tween::Complete() {
    if (!state_ || state_->done || state_->killed || !TargetAlive(*state_)) return;
    Finish(*state_);
}

// Only sets a flag, so it may be called from a callback while the system is walking its tweens.
void Tween::Kill() {
    if (state_) state_->killed = true;
}

bool Tween::IsActive() const {
    return state_ && !state_->done && !state_->killed && TargetAlive(*state_);
}

Tween TweenSystem::Add(std::shared_ptr<TweenState> state) {
    tweens_.push_back(state);
    return Tween(std::move(state));
}

void TweenSystem::OnAnimationUpdate(double dt) {
    double unscaled = GetWorld().GetTime().unscaledDeltaTime;
    // Tweens started by completion handlers begin on the next frame.
    std::vector<std::shared_ptr<TweenState>> running = tweens_;
    for (auto& s : running) {
        // Checked per entry, because an earlier callback in this same pass may have finished or
        // killed this tween or ended its target.
        if (s->done || s->killed || !TargetAlive(*s)) continue;
        float step = static_cast<float>(s->useUnscaledTime ? unscaled : dt);
        if (s->delay > 0) {
            s->delay -= step;
            if (s->delay > 0) continue;
            // Time left over after the delay counts towards the tween: a delay of 0.25 and a step
            // of 0.5 leave 0.25 to advance.
            step = -s->delay;
            s->delay = 0;
        }
        s->elapsed += step;
        // The zero test keeps the division below from ever seeing a duration of 0.
        if (s->duration <= 0 || s->elapsed >= s->duration) {
            Finish(*s);
        } else if (s->apply) {
            s->apply(ApplyEase(s->ease, s->elapsed / s->duration));
        }
    }
    std::erase_if(tweens_, [](const auto& s) { return s->done || s->killed || !TargetAlive(*s); });
}

int TweenSystem::CompleteAll(const Object* target) {
    int n = 0;
    // Handlers may start tweens, which would grow tweens_ during the loop, so a copy is walked. A
    // null target matches nothing, not even tweens without one.
    auto copy = tweens_;
    for (auto& s : copy)
        if (target && s->target == target->Life() && !s->done && !s->killed) {
            Finish(*s);
            ++n;
        }
    return n;
}

int TweenSystem::KillAll(const Object* target) {
    int n = 0;
    // Needs no copy: setting a flag runs no callback that could change the list.
    for (auto& s : tweens_)
        if (target && s->target == target->Life() && !s->done && !s->killed) {
            s->killed = true;
            ++n;
        }
    return n;
}

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> set,
                    const Object* target) {
    // t arrives eased and may pass 1, so set can receive values beyond to. It is called unchecked
    // and must not be empty.
    auto apply = [from, to, set = std::move(set)](float t) { set(from + (to - from) * t); };
    return Start(Make(duration, target, std::move(apply)));
}

Tween Tweens::Fade(Graphic& graphic, float alpha, float duration) {
    // The start is read now, not when a delay runs out. The raw pointer below is used only while
    // the graphic's life token holds, since the graphic is also the tween's target.
    float from = graphic.color.a;
    Graphic* g = &graphic;
    return Start(Make(duration, &graphic,
                      [g, from, alpha](float t) { g->color.a = from + (alpha - from) * t; }));
}

Tween Tweens::Fade(CanvasGroup& group, float alpha, float duration) {
    float from = group.alpha;
    CanvasGroup* g = &group;
    return Start(Make(duration, &group,
                      [g, from, alpha](float t) { g->alpha = from + (alpha - from) * t; }));
}

Tween Tweens::Move(Transform& transform, const Vec3& to, float duration) {
    Vec3 from = transform.Position();
    Transform* tr = &transform;
    return Start(Make(duration, &transform, [tr, from, to](float t) {
        // Unclamped, so that an overshooting ease really passes the target before coming back.
        tr->SetPosition(Vec3::LerpUnclamped(from, to, t));
    }));
}

Tween Tweens::MoveLocal(Transform& transform, const Vec3& to, float duration) {
    Vec3 from = transform.LocalPosition();
    Transform* tr = &transform;
    return Start(Make(duration, &transform, [tr, from, to](float t) {
        tr->SetLocalPosition(Vec3::LerpUnclamped(from, to, t));
    }));
}

Tween Tweens::MoveAnchored(RectTransform& rect, const Vec2& to, float duration) {
    Vec2 from = rect.AnchoredPosition();
    RectTransform* r = &rect;
    return Start(Make(duration, &rect,
                      [r, from, to](float t) { r->SetAnchoredPosition(from + (to - from) * t); }));
}

Tween Tweens::Scale(Transform& transform, const Vec3& to, float duration) {
    Vec3 from = transform.LocalScale();
    Transform* tr = &transform;
    return Start(Make(duration, &transform, [tr, from, to](float t) {
        tr->SetLocalScale(Vec3::LerpUnclamped(from, to, t));
    }));
}

int Tweens::CompleteAll(const Object& target) {
    World* w = World::Current();
    TweenSystem* s = w ? w->System<TweenSystem>() : nullptr;
    return s ? s->CompleteAll(&target) : 0;
}

int Tweens::KillAll(const Object& target) {
    World* w = World::Current();
    TweenSystem* s = w ? w->System<TweenSystem>() : nullptr;
    return s ? s->KillAll(&target) : 0;
}

}  // namespace engine
