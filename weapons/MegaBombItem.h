#pragma once
// The sandbox's placed mega bomb: a networked object that goes off `lifeTime` seconds after it
// appears. Every client shows the blast and clears the objects it decides; the owner's client
// alone deals the damage and removes the bomb.
#include "weapons/BigBarrelBomb.h"

namespace game {

class MegaBombItem : public BigBarrelBomb {
    TR_COMPONENT(MegaBombItem, BigBarrelBomb)
public:
    static void Reflect(engine::TypeBuilder<MegaBombItem>&) {}

    void Start() override;
    void Explode() override;
};

// The local player's character's network view, or none outside a match.
engine::NetworkView* LocalPlayerView();

}  // namespace game
