/*
 * Hands each progress value to the bound slider as it comes, with no scaling to the slider's own
 * range; without a slider the call does nothing.
 */
#include "character/LongTapBtnUISlider.h"

#include "engine/core/Entity.h"

#include "engine/ui/RectTransform.h"  // the slider's own references need it
#include "engine/ui/Slider.h"

namespace game {

TR_REGISTER_COMPONENT(LongTapBtnUISlider)

void LongTapBtnUISlider::Reflect(engine::TypeBuilder<LongTapBtnUISlider>& t) {
    t.Field("slider", &LongTapBtnUISlider::slider)
        .Method("SetValue", &LongTapBtnUISlider::SetValue);
}

void LongTapBtnUISlider::SetValue(float value) {
    if (engine::Slider* s = slider.Get()) s->SetValue(value);
}

}  // namespace game
