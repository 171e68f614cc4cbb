/*
 * Being an ILongBtnTapUIUpdater, it can be found by a LongTapButton among its children. It sets no
 * value of its own at start and relies on the button's first zero.
 */
#pragma once
// Shows a hold button's progress on a slider.
#include "character/ILongBtnTapUIUpdater.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Slider;
}

namespace game {

class LongTapBtnUISlider : public engine::Component, public ILongBtnTapUIUpdater {
    TR_COMPONENT(LongTapBtnUISlider, engine::Component)
public:
    engine::Ref<engine::Slider> slider;

    static void Reflect(engine::TypeBuilder<LongTapBtnUISlider>& t);

    void SetValue(float value) override;
};

}  // namespace game
