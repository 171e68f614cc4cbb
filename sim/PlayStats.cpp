#include "sim/PlayStats.h"

#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/net/NetworkView.h"
#include "match/BasicCharacter.h"
#include "match/GameController.h"
#include "match/IMatchCharacter.h"

namespace game {

namespace {

int ViewIdOf(const IMatchCharacter& character) {
    engine::NetworkView* view = character.View();
    return view ? view->ViewId() : 0;
}

// The view identifier of whoever hurt the character last, as this client heard it.
int LastAttackerOf(IMatchCharacter& character) {
    if (auto* plain = dynamic_cast<BasicCharacter*>(&character)) return plain->lastDamagedMeViewId;
    return 0;
}

}  // namespace

void PlayStats::Sample(float dt) {
    GameController* match = GameController::instance;
    IMatchCharacter* ours = match ? match->OurPlayer.Get() : nullptr;
    if (!ours) return;
    int viewId = ViewIdOf(*ours);
    float hp = ours->HP();
    if (!seenOurs_ || viewId != ourViewId_) {
        // A new character (a new map) starts from what it has.
        seenOurs_ = true;
        ourViewId_ = viewId;
        ourHp_ = hp;
    }
    if (hp < ourHp_) counts_.damageTaken += ourHp_ - hp;
    if (ourHp_ > 0 && hp <= 0) ++counts_.deaths;
    if (ourHp_ <= 0 && hp > 0 && counts_.deaths > 0) ++counts_.respawns;
    ourHp_ = hp;

    if (CharacterMotor* motor = CharacterMotor::Of(ours)) {
        if (motor->isJetFlying) counts_.jetpackSeconds += dt;
        // A jump throws the character up at once; the jetpack lifts it only while it flies, and
        // landing only stops the fall.
        float half = motor->jumpSpeed / 2;
        if (!motor->isJetFlying && motor->vertVelocity > half &&
            motor->vertVelocity - vertVelocity_ > half)
            ++counts_.jumps;
        vertVelocity_ = motor->vertVelocity;
        if (motor->isNowShooting && !shooting_) ++counts_.shotsFired;
        shooting_ = motor->isNowShooting;
    }

    for (const auto& other : match->OtherPlayers) {
        IMatchCharacter* character = other.Get();
        if (!character) continue;
        int otherId = ViewIdOf(*character);
        float otherHp = character->HP();
        auto known = othersHp_.find(otherId);
        if (known != othersHp_.end() && otherHp < known->second &&
            LastAttackerOf(*character) == ourViewId_ && ourViewId_ != 0)
            counts_.damageDealt += known->second - otherHp;
        othersHp_[otherId] = otherHp;
    }
}

}  // namespace game
