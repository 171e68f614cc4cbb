#pragma once
// The sandbox's ground mine: it waits without a timer and goes off as a grenade when anything
// that can be hurt steps into its trigger volume. Only its owner's client deals the damage.
#include "weapons/ArmGrenade.h"

namespace game {

class GroundMine : public ArmGrenade, public engine::ITriggerListener {
    TR_COMPONENT(GroundMine, ArmGrenade)
public:
    static void Reflect(engine::TypeBuilder<GroundMine>&) {}

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
