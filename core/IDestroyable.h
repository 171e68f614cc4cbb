#pragma once
// Everything that can be hurt: characters, bots, bodyguards, vehicles, explodable objects. It is
// reached only through the DamageReciver2 beside its collider; `fromWhom` is the attacker's
// network view identifier, the credit for a kill (0 for none).
namespace game {

class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    virtual void ApplyDamage(float value, int fromWhom) = 0;
    virtual void ApplyHeal(float value) = 0;
};

}  // namespace game
