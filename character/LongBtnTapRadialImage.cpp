/*
 * Passes a hold's progress unchanged to the fill amount of the image bound in img; with no image
 * bound, the value is dropped.
 */
#include "character/LongBtnTapRadialImage.h"

#include "engine/core/Entity.h"

#include "engine/ui/Image.h"

namespace game {

TR_REGISTER_COMPONENT(LongBtnTapRadialImage)

void LongBtnTapRadialImage::Reflect(engine::TypeBuilder<LongBtnTapRadialImage>& t) {
    t.Field("img", &LongBtnTapRadialImage::img)
        .Method("SetValue", &LongBtnTapRadialImage::SetValue);
}

void LongBtnTapRadialImage::SetValue(float value) {
    if (engine::Image* image = img.Get()) image->SetFillAmount(value);
}

}  // namespace game
