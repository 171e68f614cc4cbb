/*
 * Keeps a value in its range and shows it by moving the anchors of the fill and the handle.
 * Pointer input is mapped to a fraction of the track, then to a value, and goes through Set like
 * any other change. LateUpdate clamps and redraws each frame, which picks up fields written
 * directly, but it does not notify.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TR_REGISTER_COMPONENT(Slider)

float Slider::Clamped(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Math::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    // An unchanged value raises no event, but the visuals are still refreshed because the range or
    // direction may have changed.
    if (v == value) {
        UpdateVisuals();
        return;
    }
    value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    // An empty range would otherwise divide by zero.
    if (maxValue == minValue) return 0;
    return Math::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Math::Lerp(minValue, maxValue, n));
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // Picks the one edge that moves. At 0.25, left to right sets the right edge to 0.25, while
        // right to left sets the left edge to 0.75.
        float& a = vertical ? (reversed ? lo.y : hi.y) : (reversed ? lo.x : hi.x);
        a = reversed ? 1 - n : n;
        if (fill->anchorMin != lo || fill->anchorMax != hi) fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Both anchors share this coordinate, so the handle follows a point on the track and spans
        // its parent across it.
        float at = reversed ? 1 - n : n;
        Vec2 lo = vertical ? Vec2{0, at} : Vec2{at, 0};
        Vec2 hi = vertical ? Vec2{1, at} : Vec2{at, 1};
        if (handle->anchorMin != lo || handle->anchorMax != hi) handle->SetAnchors(lo, hi);
    }
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    value = Clamped(value);
    UpdateVisuals();
}

void Slider::SetFromPointer(Vec2 screen) {
    // The handle's parent is the track, then the fill's parent, then the slider itself.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) area = h->ParentRect();
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = f->ParentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!area->ScreenPointToLocal(screen, local)) return;
    Rect r = area->LocalRect();
    bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // Local points are relative to the pivot, so the rectangle's minimum is taken off first. On a
    // track 200 wide starting at -100, a press at 50 gives 150 / 200 = 0.75.
    float n = vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0)
                       : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    n = Math::Clamp01(n);
    SetNormalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base call comes first so the press is counted even when the control is not interactable.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
