#pragma once
// The armour image of a vehicle's health widget; the widget draws nothing of its own yet.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class CarHPWidget : public engine::Component {
    TR_COMPONENT(CarHPWidget, engine::Component)
public:
    engine::Ref<engine::Image> armorCountImage;

    static void Reflect(engine::TypeBuilder<CarHPWidget>& t) {
        t.Field("armorCountImage", &CarHPWidget::armorCountImage);
    }

    void UpdateView() {}
};

}  // namespace game
