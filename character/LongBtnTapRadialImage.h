#pragma once
// Shows a hold button's progress as the radial fill of an image.
#include "character/ILongBtnTapUIUpdater.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Image;
}

namespace game {

class LongBtnTapRadialImage : public engine::Component, public ILongBtnTapUIUpdater {
    TR_COMPONENT(LongBtnTapRadialImage, engine::Component)
public:
    engine::Ref<engine::Image> img;

    static void Reflect(engine::TypeBuilder<LongBtnTapRadialImage>& t);

    void Start() override { SetValue(0); }
    void SetValue(float value) override;
};

}  // namespace game
