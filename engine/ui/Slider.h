/*
 * Adds a range, a direction and two optional visual parts to the press and hover handling of
 * Selectable. The settings are public fields, so they can change without a call; LateUpdate brings
 * the value and the visuals back in line. SetValue and the pointer handlers notify listeners,
 * while direct writes do not.
 */
#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the control. The
// fill rectangle grows to the value and the handle sits at it.
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

TR_ENUM(SliderDirection, int, LeftToRight = 0, RightToLeft, BottomToTop, TopToBottom)

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    TR_COMPONENT(Slider, Selectable)
public:
    // The minimum may be larger than the maximum: clamping sorts the two, and the fraction still
    // runs from minValue to maxValue.
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Either part may be missing. The slider overwrites the anchors of those present, so anchors
    // set by hand do not last.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    static void Reflect(TypeBuilder<Slider>& t) {
        t.Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue)
            .Field("wholeNumbers", &Slider::wholeNumbers)
            .Field("value", &Slider::value)
            .Field("direction", &Slider::direction)
            .Field("fillRect", &Slider::fillRect)
            .Field("handleRect", &Slider::handleRect)
            .Field("onValueChanged", &Slider::onValueChanged);
        t.Method("SetValue", &Slider::SetValue);
    }

    float Value() const { return value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.Use(); }
    void Start() override { UpdateVisuals(); }
    void LateUpdate() override;

    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void SetFromPointer(Vec2 screen);
};

}  // namespace engine
