#pragma once
// The daily-reward card of the free-coins screen. There are no daily rewards yet: the card says
// so and pays nothing.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class DaillyRewardWidget : public engine::Component {
    TR_COMPONENT(DaillyRewardWidget, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<DaillyRewardWidget>&) {}
};

}  // namespace game
