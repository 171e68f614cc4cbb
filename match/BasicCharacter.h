#pragma once
// A plain player character for the player template until the full character takes its place:
// it stands where it is put (falling onto the ground under its capsule), takes its team and name
// from the network, carries hit points, damage, death, frags and the match-end pause with the
// same remote calls as the full character, and sends its state to players who join late.
#include <cstdint>
#include <string>

#include "core/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "match/IMatchCharacter.h"

namespace engine {
class CharacterController;
class NetworkView;
}  // namespace engine

namespace game {

class BasicCharacter : public engine::Component, public IMatchCharacter {
    TR_COMPONENT(BasicCharacter, engine::Component)
public:
    int FragsCount = 0;
    int lastKillerId = 0;  // view identifier of the character that caused the last death
    bool isInPauseMode = false;
    TeamID myTeam = TeamID::None;
    int lastDamagedMeViewId = 0;
    std::string playerName = "Player";
    float hitPoints = 0;
    int max_hp = 70;

    static void Reflect(engine::TypeBuilder<BasicCharacter>& t);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // IMatchCharacter
    TeamID Team() const override { return myTeam; }
    int Frags() const override { return FragsCount; }
    float HP() const override { return hitPoints; }
    std::string PlayerName() const override { return playerName; }
    engine::NetworkView* View() const override;
    void IncreaseFragsCount() override;
    void OnNewPlayerJoined(engine::NetworkView& newcomer) override;
    void EnterPauseMode() override;
    void OutFromPauseMode() override;
    void ResetOnPlayAgain() override;

    bool IsAlive() const { return hitPoints > 0; }
    bool IsMine() const;
    // Damage detected on any client; only the owner applies it.
    void ApplyDamage(float value, int fromWhom);
    void ApplyHeal(float value);
    void Respawn();

    // Remote calls.
    void DamageR(std::uint8_t dmg, std::int32_t fromWhom);
    void UpdateHP(std::uint8_t newHP);
    void UpdateFragsCountRPC(std::uint8_t count);
    void UpdStOnNew(std::uint8_t newHP, std::uint8_t frags, std::int32_t myCurrentSittingCar,
                    bool isMainDriver, std::uint8_t myGunI);
    void RespawnRPC();
    void EnterPauseModeRPC();
    void OutFromPauseModeRPC();

private:
    engine::Routine Opening();
    engine::Routine RespawnRoutine();
    void ApplyIdentity();
    void OnDie();
    void MoveTo(const engine::Vec3& position);
    void SetColliderEnabled(bool enabled);
    engine::CharacterController* Controller() const;

    bool settled_ = false;  // has come to rest on the ground since it was last placed
};

}  // namespace game
