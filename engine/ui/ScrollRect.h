#pragma once
// A view that scrolls its content inside a viewport: dragged with a finger or the mouse, moved
// by the mouse wheel, with inertia after release and elastic or hard edges. The viewport's
// RectMask keeps what lies outside from showing or taking pointers.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

TR_ENUM(ScrollMovement, int, Unrestricted = 0, Elastic, Clamped)

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    TR_COMPONENT(ScrollRect, Component)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    UiEvent<Vec2> onValueChanged;

    static void Reflect(TypeBuilder<ScrollRect>& t) {
        t.Field("content", &ScrollRect::content)
            .Field("viewport", &ScrollRect::viewport)
            .Field("horizontal", &ScrollRect::horizontal)
            .Field("vertical", &ScrollRect::vertical)
            .Field("movementType", &ScrollRect::movementType)
            .Field("elasticity", &ScrollRect::elasticity)
            .Field("inertia", &ScrollRect::inertia)
            .Field("decelerationRate", &ScrollRect::decelerationRate)
            .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
            .Field("onValueChanged", &ScrollRect::onValueChanged);
    }

    // 0 at the left / bottom end, 1 at the right / top end.
    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 n);
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    Vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;

private:
    RectTransform* View();
    // Content bounds in the viewport's local units.
    bool Bounds(Rect& view, Rect& contentBounds);
    // How far the content must move to sit inside the viewport.
    Vec2 Overshoot(Vec2 extraOffset = {});
    void MoveContent(Vec2 anchored);

    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 previousPosition_;
    Vec2 velocity_;
    Vec2 elasticVelocity_;
    Vec2 lastNormalized_{-1, -1};
};

// Clips the drawing and the pointer hits of everything below it to its rectangle.
class RectMask : public Component {
    TR_COMPONENT(RectMask, Component)
};

}  // namespace engine
