#pragma once
// A called companion that guards the character that called it.
namespace game {

class CharacterMotor;

class IBodyguard {
public:
    virtual ~IBodyguard() = default;
    // On the calling player's client: the character it follows and defends.
    virtual void SetOwner(CharacterMotor* owner) = 0;
};

}  // namespace game
