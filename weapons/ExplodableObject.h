#pragma once
// A networked prop (a gas bottle, a fuel barrel) that blows up once it has taken enough damage.
// Each client counts the hit points of the damage it applies itself; whichever client brings
// them to zero tells everybody, and the owner removes the prop a little later.
#include "core/IDestroyable.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ExplodableObject : public engine::Component, public IDestroyable {
    TR_COMPONENT(ExplodableObject, engine::Component)
public:
    static constexpr float kDestroyDelay = 2;

    float _hp = 40;

    static void Reflect(engine::TypeBuilder<ExplodableObject>& t);

    void ApplyDamage(float val, int fromWhom) override;
    void ApplyHeal(float val) override;
    // Remote call "Explode".
    void Explode();
    void Destroy();
};

}  // namespace game
