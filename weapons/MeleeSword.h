#pragma once
// Marks a sword model; it has no behaviour of its own.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class MeleeSword : public engine::Component {
    TR_COMPONENT(MeleeSword, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<MeleeSword>&) {}
};

}  // namespace game
