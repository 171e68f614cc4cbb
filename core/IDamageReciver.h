#pragma once
// What a weapon hits: the receiver beside a collider, which passes damage and healing on to
// whatever the collider belongs to.
namespace game {

class IDamageReciver {
public:
    virtual ~IDamageReciver() = default;
    virtual void Damage(float dmg, int fromWhom) = 0;
    virtual void Heal(float val) = 0;
};

}  // namespace game
