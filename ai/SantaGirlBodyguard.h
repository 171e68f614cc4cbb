#pragma once
// Marks the Santa girl's model among the bodyguards; she behaves as every bodyguard does.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class SantaGirlBodyguard : public engine::Component {
    TR_COMPONENT(SantaGirlBodyguard, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<SantaGirlBodyguard>&) {}
};

}  // namespace game
