#pragma once
// A sandbox object a player can grab and hold. Explosions and clean-ups ask it whether it is in
// somebody's hands (or, for a vehicle, has somebody in it) before they remove it.
namespace game {

class ISelectable {
public:
    virtual ~ISelectable() = default;
    virtual void Select() = 0;
    virtual void Select(int senderViewId) = 0;
    virtual void Deselect() = 0;
    virtual void Deselect(int senderViewId) = 0;
    // Held by some player.
    virtual bool isSelected() const = 0;
    // A vehicle with a player in it (a driver or a passenger).
    virtual bool HasPlayerInside() const { return false; }
};

}  // namespace game
