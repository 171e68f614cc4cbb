/*
 * Scrolls by changing the content's anchored position, while all edge tests are made in the
 * viewport's local units. Bounds measures both rectangles, Overshoot turns them into the
 * correction that brings the content back inside, and MoveContent applies a position on the
 * enabled axes. Drag and wheel events move the content at once. LateUpdate then either samples the
 * drag speed or, after release, runs the glide and the spring, and finally reports a changed
 * normalized position.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TR_REGISTER_COMPONENT(ScrollRect)
TR_REGISTER_COMPONENT(RectMask)

namespace {
// Wheel notches are small; one notch scrolls this many interface units.
constexpr float kWheelStep = 30;

// Turns a pull past the edge into a smaller visible one that approaches the view size but never
// reaches it. With a view of 100, a pull of 50 gives (1 - 1 / 1.275) * 100, about 21.6. The sign
// of the pull is kept.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::View() {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Takes the content's corners through world space into the viewport's units, so the two need not
// share a parent. The box around the corners also covers rotated content. On false the outputs are
// not set.
bool ScrollRect::Bounds(Rect& view, Rect& bounds) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return false;
    view = v->LocalRect();
    auto corners = c->WorldCorners();
    Mat4 toView = v->GetTransform().WorldToLocalMatrix();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const auto& corner : corners) {
        Vec3 p = toView.MultiplyPoint3x4(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    bounds = Rect::MinMax(lo, hi);
    return true;
}

Vec2 ScrollRect::Overshoot(Vec2 extra) {
    Rect view, b;
    if (!Bounds(view, b)) return {};
    // The extra offset tests a position the content has not been moved to yet.
    b.x += extra.x;
    b.y += extra.y;
    RectTransform* c = content.Get();
    Vec2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        float vMin = axis == 0 ? view.x : view.y, vSize = axis == 0 ? view.width : view.height;
        float cMin = axis == 0 ? b.x : b.y, cSize = axis == 0 ? b.width : b.height;
        float pivot = axis == 0 ? c->pivot.x : c->pivot.y;
        float o = 0;
        // With a view from 0 to 100, content 60 high and a pivot y of 1, the lower edge belongs at
        // 40, which puts the content against the top.
        if (cSize < vSize) {
            // Short content rests where its pivot puts it (a list anchored at the top stays there).
            o = vMin + (vSize - cSize) * pivot - cMin;
        } else if (cMin > vMin) {
            o = vMin - cMin;
        } else if (cMin + cSize < vMin + vSize) {
            o = vMin + vSize - (cMin + cSize);
        }
        (axis == 0 ? offset.x : offset.y) = o;
    }
    return offset;
}

// A disabled axis keeps its present value, whatever the caller computed. Writing only real changes
// avoids needless layout updates.
void ScrollRect::MoveContent(Vec2 anchored) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 now = c->AnchoredPosition();
    if (!horizontal) anchored.x = now.x;
    if (!vertical) anchored.y = now.y;
    if (anchored != now) c->SetAnchoredPosition(anchored);
}

Vec2 ScrollRect::NormalizedPosition() {
    Rect view, b;
    if (!Bounds(view, b)) return {};
    Vec2 n;
    float hRange = b.width - view.width, vRange = b.height - view.height;
    // The range is how much longer the content is than the view. For a view of 100 at 0 and
    // content of 300 starting at -50, the result is 50 / 200 = 0.25. Without a range the division
    // is avoided and the answer is just 0 or 1.
    n.x = hRange > 0 ? (view.x - b.x) / hRange : (view.x > b.x ? 1.0f : 0.0f);
    n.y = vRange > 0 ? (view.y - b.y) / vRange : (view.y > b.y ? 1.0f : 0.0f);
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    Rect view, b;
    RectTransform* c = content.Get();
    if (!c || !Bounds(view, b)) return;
    Vec2 pos = c->AnchoredPosition();
    float hRange = b.width - view.width, vRange = b.height - view.height;
    // The content's lower edge goes below the view's by the fraction of the range.
    if (hRange > 0) pos.x += (view.x - Math::Clamp01(n.x) * hRange) - b.x;
    if (vRange > 0) pos.y += (view.y - Math::Clamp01(n.y) * vRange) - b.y;
    // Left-over speed would carry the content away from the position just set.
    velocity_ = {};
    MoveContent(pos);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({NormalizedPosition().x, y});
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!v || !c) return;
    // If the point cannot be mapped, dragging_ stays as it was and no new start is recorded.
    if (!v->ScreenPointToLocal(e.position, pointerStart_)) return;
    contentStart_ = c->AnchoredPosition();
    previousPosition_ = contentStart_;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!dragging_ || !v || !c) return;
    Vec2 local;
    if (!v->ScreenPointToLocal(e.position, local)) return;
    // Measured from the start of the drag rather than the last event, so edge corrections do not
    // add up over a long drag.
    Vec2 target = contentStart_ + (local - pointerStart_);
    MoveContent(target);
    // Must follow the move above, since it measures the content where it now stands.
    Vec2 over = Overshoot();
    if (movementType == ScrollMovement::Clamped) {
        MoveContent(c->AnchoredPosition() + over);
    } else if (movementType == ScrollMovement::Elastic && (over.x != 0 || over.y != 0)) {
        Rect view = v->LocalRect();
        Vec2 pos = c->AnchoredPosition();
        // Adding the overshoot puts the content on the edge; taking off the damped pull leaves it
        // that far outside.
        if (over.x != 0) pos.x = pos.x + over.x - RubberDelta(over.x, view.width);
        if (over.y != 0) pos.y = pos.y + over.y - RubberDelta(over.y, view.height);
        MoveContent(pos);
    }
}

// The speed is kept, so LateUpdate can go on with the glide.
void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 delta = e.scrollDelta * (kWheelStep * scrollSensitivity);
    // Wheel up shows what is above: the content moves down.
    Vec2 pos = c->AnchoredPosition();
    if (vertical) pos.y -= delta.y;
    // When only the horizontal axis scrolls, the ordinary wheel drives it.
    if (horizontal) pos.x += vertical ? 0 : delta.y;
    if (horizontal) pos.x -= delta.x;
    MoveContent(pos);
    // The wheel stops hard at the edges even in elastic mode.
    if (movementType != ScrollMovement::Unrestricted)
        MoveContent(c->AnchoredPosition() + Overshoot());
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    // Unscaled time keeps scrolling independent of the game's time scale.
    float dt = static_cast<float>(GetWorld().GetTime().unscaledDeltaTime);
    Vec2 pos = c->AnchoredPosition();
    if (dragging_) {
        if (inertia && dt > 0) {
            Vec2 frameVelocity = (pos - previousPosition_) / dt;
            // Blending smooths uneven pointer steps: at a frame of 0.02 s the speed moves 20%
            // towards the newest sample.
            velocity_ = Vec2::Lerp(velocity_, frameVelocity, dt * 10);
        }
        previousPosition_ = pos;
    } else if (dt > 0) {
        Vec2 over = Overshoot();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            float& p = axis == 0 ? pos.x : pos.y;
            float o = axis == 0 ? over.x : over.y;
            if (movementType == ScrollMovement::Elastic && o != 0) {
                float& ev = axis == 0 ? elasticVelocity_.x : elasticVelocity_.y;
                // Closing the last half unit in one step ends the spring.
                if (std::abs(o) < 0.5f) {
                    p += o;
                    ev = 0;
                } else {
                    p = Math::SmoothDamp(p, p + o, ev, elasticity, dt);
                }
                v = 0;
            } else if (inertia) {
                // The rate is the share of speed left after one second, so the slowdown does not
                // depend on frame rate. At 0.135, half a second leaves about 37%.
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        MoveContent(pos);
        if (movementType == ScrollMovement::Clamped)
            MoveContent(c->AnchoredPosition() + Overshoot());
    }
    Vec2 n = NormalizedPosition();
    // Comparing here catches every cause of movement, and listeners hear at most once per frame
    // from this call.
    if (n != lastNormalized_) {
        lastNormalized_ = n;
        onValueChanged.Invoke(n);
    }
}

}  // namespace engine
