#pragma once
// The networked melee enemy. It walks towards the nearest living player, plays its attack when
// the player is within reach, hurts the player on the attack's hit frame, takes damage from
// weapons and dies with an animation before its owner removes it from the room. The client
// that owns the bot's view decides everything; the others mirror its attack state, its health
// and its death through remote calls.
#include <cstdint>

#include "core/IDestroyable.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace engine {
class Animator;
class AudioSource;
class ClipPlayer;
class NavMeshAgent;
class NetworkView;
}  // namespace engine

namespace game {

class CharacterMotor;

class BotController : public engine::Component, public IDestroyable {
    TR_COMPONENT(BotController, engine::Component)
public:
    static constexpr float kFirstTargetDelay = 0.6f;
    static constexpr float kDieFade = 0.8f;
    static constexpr float kFallenCapsuleScale = 0.2f;

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ClipPlayer> animation2;
    engine::Ref<engine::NavMeshAgent> agent;
    float damagePerAttack = 10;
    float attackDist = 1.5f;
    engine::Ref<CharacterMotor> targetPlayer;
    engine::Vec3 targetPoint;
    float hp = 100;
    bool isAttacking = false;
    int attackTypesCount = 1;
    float UpdateTargetPeriod = 2;
    float destroyingDuration = 2.5f;
    engine::Ref<engine::AudioSource> myVoiceAudio;
    engine::Ref<engine::AudioSource> hitAudio;
    engine::AssetRef<engine::AudioClip> dieSound;

    static void Reflect(engine::TypeBuilder<BotController>& t);

    bool IsMine() const;
    bool IsDead() const { return hp <= 0; }

    // IDestroyable
    void ApplyDamage(float val, int fromWhom) override;
    void ApplyHeal(float val) override;

    void OnCreate() override;
    void Start() override;
    void Update() override;

    virtual void CheckAttack();
    virtual void DestroySelf();
    virtual void UpdateTarget();
    virtual void StartAttack();
    virtual void StartAttackR();
    virtual void StopAttack();
    virtual void StopAttackR();
    virtual void DamageTarget();

    // Remote calls.
    void DamageRPC(std::int16_t dmg);
    void UpdateHP(std::int16_t newHP);

protected:
    // Every client, once, when the bot dies.
    virtual void OnDied() {}
    engine::NetworkView* View() const;
    // Squared distance to the target on the owner; none without a target.
    bool TargetSqrDistance(float& d2) const;

private:
    // On the owner: a player who joined late learns the bot's health and attack.
    void UpdateNewcomer(int actor);

    int attackVariant_ = 0;
    bool died_ = false;  // drawn for every attack; variants share one animation here
};

}  // namespace game
