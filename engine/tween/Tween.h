#pragma once
// Value tweens for fades and moves: a value runs from where it is to a target over a duration
// with an easing curve, then calls its completion handlers. Several may run on one target at
// once (the later one writes last); a tween dies with its target; Complete() jumps to the end
// at once and calls the handlers.
//
//   Tweens::Fade(image, 0.75f, 0.6f).OnComplete([&] { ... });
//   Tweens::MoveAnchored(panel, {0, -200}, 0.3f).SetEase(Ease::OutQuad);
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Enums.h"
#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Vec.h"

namespace engine {

class Graphic;
class CanvasGroup;
class Transform;
class RectTransform;

TR_ENUM(Ease, int, Linear = 0, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack,
        InSine, OutSine, InOutSine)

float ApplyEase(Ease ease, float t);

struct TweenState {
    std::function<void(float eased)> apply;  // 0..1 along the way
    std::vector<std::function<void()>> onComplete;
    std::shared_ptr<LifeToken> target;  // dies with it
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    bool useUnscaledTime = false;
    bool done = false;
    bool killed = false;
};

// A handle to a running tween; copies refer to the same tween.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
    Tween& OnComplete(std::function<void()> handler);
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(bool unscaledTime);
    // Jumps to the end value and runs the completion handlers.
    void Complete();
    // Stops where it is, without completing.
    void Kill();
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

private:
    std::shared_ptr<TweenState> state_;
};

class TweenSystem : public WorldSystem {
public:
    Tween Add(std::shared_ptr<TweenState> state);
    void OnAnimationUpdate(double dt) override;
    int ActiveCount() const { return static_cast<int>(tweens_.size()); }
    // Completes or kills every tween of one target.
    int CompleteAll(const Object* target);
    int KillAll(const Object* target);

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

class Tweens {
public:
    // Any value: `set` receives the value between `from` and `to`; `target` bounds its life.
    static Tween Value(float from, float to, float duration, std::function<void(float)> set,
                       const Object* target = nullptr);
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    static Tween Move(Transform& transform, const Vec3& to, float duration);
    static Tween MoveLocal(Transform& transform, const Vec3& to, float duration);
    static Tween MoveAnchored(RectTransform& rect, const Vec2& to, float duration);
    static Tween Scale(Transform& transform, const Vec3& to, float duration);
    static int CompleteAll(const Object& target);
    static int KillAll(const Object& target);
};

}  // namespace engine
