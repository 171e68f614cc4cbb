#pragma once
// A bought companion that the player calls into the match. It follows its owner, and when
// someone hurts the owner from close by it fights that attacker in melee. The calling player's
// client decides everything; the others mirror its animations and health through remote calls
// and its position through its stream.
#include <cstdint>

#include "character/IBodyguard.h"
#include "core/IDestroyable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Animator;
class AudioSource;
class CharacterController;
class NetworkView;
}  // namespace engine

namespace game {

class CharacterMotor;

class Bodyguard : public engine::Component, public IDestroyable, public IBodyguard {
    TR_COMPONENT(Bodyguard, engine::Component)
public:
    // An attacker farther from the owner than this is none of the bodyguard's business.
    static constexpr float kDefendRange = 15;
    static constexpr float kIdleDelay = 1;
    static constexpr float kIdleFade = 0.3f;
    static constexpr float kRemoveDelay = 3;
    static constexpr float kGravity = 20;

    engine::Ref<engine::NetworkView> myEnemy;
    engine::Ref<CharacterMotor> myOwner;
    float hp = 100;
    engine::Ref<engine::Animator> animator;
    float damagePerAttack = 15;
    float attackDist = 1.8f;
    bool isAttacking = false;
    engine::Ref<engine::AudioSource> hitAudio;
    float minDistToOwner = 2.1f;
    float speed = 8;
    engine::Ref<engine::CharacterController> characterController;
    float lastChTime1 = 0;
    bool isChasingOwner = false;

    static void Reflect(engine::TypeBuilder<Bodyguard>& t);

    bool IsMine() const;

    // IDestroyable
    void ApplyDamage(float val, int fromWhom) override;
    void ApplyHeal(float val) override;
    // IBodyguard
    void SetOwner(CharacterMotor* owner) override;

    void OnCreate() override;
    void Start() override;
    void LateUpdate() override;

    void OnMyOwnerDamaged(CharacterMotor* sender, int frommWhomViewId);
    virtual void CheckAttack();
    virtual void StartAttack();
    virtual void StartAttackR(int attackIndex);
    virtual void StopAttack();
    virtual void StopAttackR();
    // Hit event of the attack animation, on every client.
    virtual void DamageTarget();
    virtual void DestroySelf();
    void KeepDistToOwner();

    // Remote calls.
    void DamageRPC(float dmg, int fromWhom);
    void UpdateHP(float newHP);
    void SyncAnimRun();
    void SyncAnimIdle();

private:
    engine::NetworkView* View() const;
    void Send(const char* method);
    bool listening_ = false;
};

}  // namespace game
