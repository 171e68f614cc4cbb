#pragma once
// The holder's upper-body attack as its gun reads it: at the end of a reload the gun fires on by
// itself while the attack is still playing (the trigger is still held). The character's
// animation implements it.
namespace game {

class IAttackAnimation {
public:
    virtual ~IAttackAnimation() = default;
    virtual bool IsInAttackMode() const = 0;
};

}  // namespace game
