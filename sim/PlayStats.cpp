#include "sim/PlayStats.h"

#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/net/NetworkView.h"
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
    if (CharacterMotor* motor = CharacterMotor::Of(&character)) return motor->lastDamagedMeViewId;
    return 0;
}

}  // namespace

PlayStats::~PlayStats() {
    Listen(nullptr);
}

void PlayStats::Listen(CharacterMotor* motor) {
    if (CharacterMotor* old = listened_.Get()) {
        old->PlayerCrashed.Remove(crashed_);
        old->PlayerRespawned.Remove(respawned_);
        old->DamagedBySomeone.Remove(damaged_);
    }
    listened_ = motor;
    if (!motor) return;
    crashed_ = motor->PlayerCrashed.Add([this](CharacterMotor* dead) {
        ++counts_.deaths;
        // The killer as the owner credited it, named while it is still in the room.
        CharacterMotor* killer = dead->LastKiller();
        counts_.killedBy.push_back(killer ? killer->PlayerName() : std::string());
    });
    respawned_ = motor->PlayerRespawned.Add([this](CharacterMotor*) { ++counts_.respawns; });
    // Raised by the owner once it has lowered the hit points.
    damaged_ = motor->DamagedBySomeone.Add([this](CharacterMotor* hurt, int) {
        if (hurt->HP() < ourHp_) counts_.damageTaken += ourHp_ - hurt->HP();
        ourHp_ = hurt->HP();
    });
}

// A character without the events of its own life is counted from its hit points.
void PlayStats::SampleLife(float hp) {
    if (hp < ourHp_) counts_.damageTaken += ourHp_ - hp;
    if (ourHp_ > 0 && hp <= 0) {
        ++counts_.deaths;
        counts_.killedBy.emplace_back();
    }
    if (ourHp_ <= 0 && hp > 0 && counts_.deaths > 0) ++counts_.respawns;
}

void PlayStats::Sample(float dt) {
    GameController* match = GameController::instance;
    IMatchCharacter* ours = match ? match->OurPlayer.Get() : nullptr;
    if (!ours) return;
    CharacterMotor* motor = CharacterMotor::Of(ours);
    int viewId = ViewIdOf(*ours);
    float hp = ours->HP();
    if (!seenOurs_ || viewId != ourViewId_ || motor != listened_.Get()) {
        // A new character (a new map) starts from what it has.
        seenOurs_ = true;
        ourViewId_ = viewId;
        ourHp_ = hp;
        if (motor != listened_.Get()) Listen(motor);
    }
    if (!motor) SampleLife(hp);
    ourHp_ = hp;

    if (motor) {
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
        if (motor->isInCar) {
            counts_.vehicleSeconds += dt;
            if (!inVehicle_) ++counts_.vehiclesEntered;
            if (motor->IsMainDriver()) drivenVehicleViewId_ = motor->mySittingCarViewId;
        }
        inVehicle_ = motor->isInCar;
    }

    for (const auto& other : match->OtherPlayers) {
        IMatchCharacter* character = other.Get();
        if (!character) continue;
        int otherId = ViewIdOf(*character);
        float otherHp = character->HP();
        auto known = othersHp_.find(otherId);
        if (known != othersHp_.end() && otherHp < known->second && ourViewId_ != 0 &&
            LastAttackerOf(*character) == ourViewId_)
            counts_.damageDealt += known->second - otherHp;
        // A car, not its driver, is credited with whom it runs over.
        if (known != othersHp_.end() && known->second > 0 && otherHp <= 0 &&
            drivenVehicleViewId_ > 0 && LastAttackerOf(*character) == drivenVehicleViewId_)
            ++counts_.runOverKills;
        othersHp_[otherId] = otherHp;
    }
}

}  // namespace game
