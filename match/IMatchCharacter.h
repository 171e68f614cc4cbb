#pragma once
// What the match controller needs of a player's character: its team, frags and hit points, and
// the steps of a match it takes part in. Every player character component implements it, so the
// match never depends on how a character walks, fights or looks.
#include <string>

#include "core/GameEnums.h"

namespace engine {
class NetworkView;
}

namespace game {

class IMatchCharacter {
public:
    virtual ~IMatchCharacter() = default;

    virtual TeamID Team() const = 0;  // from the instantiation data; None outside TeamFight
    virtual int Frags() const = 0;
    virtual float HP() const = 0;
    virtual std::string PlayerName() const = 0;  // the owner's nickname
    // The character's own network view (on its root object); none while it is being destroyed.
    virtual engine::NetworkView* View() const = 0;

    // On the killer's own client: counts one frag, credits the team and tells every client.
    virtual void IncreaseFragsCount() = 0;
    // On this character's owner: sends its current state to the owner of `newcomer`.
    virtual void OnNewPlayerJoined(engine::NetworkView& newcomer) = 0;
    // Match end: wait out of play; and back into play afterwards.
    virtual void EnterPauseMode() = 0;
    virtual void OutFromPauseMode() = 0;
    // Full health and no frags, on every client.
    virtual void ResetOnPlayAgain() = 0;
};

}  // namespace game
