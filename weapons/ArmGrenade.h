#pragma once
// The hand grenade (and the grenade launchers' shells): it goes off 3 seconds after it is
// thrown, or at its first contact when thrown to explode on contact.
#include "weapons/BaseGrenade.h"

namespace game {

class ArmGrenade : public BaseGrenade {
    TR_COMPONENT(ArmGrenade, BaseGrenade)
public:
    static constexpr float kFuseSeconds = 3;

    static void Reflect(engine::TypeBuilder<ArmGrenade>&) {}

    void Start() override;
    void Explode() override;
};

}  // namespace game
