#include "ai/BotController.h"

#include "character/CharacterMotor.h"
#include "core/DamageReciver2.h"
#include "core/GeneralUtils.h"
#include "core/OwnedNetworkObject.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "match/GameController.h"

namespace game {

TR_REGISTER_COMPONENT(BotController)

void BotController::Reflect(engine::TypeBuilder<BotController>& t) {
    t.Field("animator", &BotController::animator)
        .Field("animation2", &BotController::animation2)
        .Field("agent", &BotController::agent)
        .Field("damagePerAttack", &BotController::damagePerAttack)
        .Field("attackDist", &BotController::attackDist)
        .Field("hp", &BotController::hp)
        .Field("attackTypesCount", &BotController::attackTypesCount)
        .Field("UpdateTargetPeriod", &BotController::UpdateTargetPeriod)
        .Field("destroyingDuration", &BotController::destroyingDuration)
        .Field("myVoiceAudio", &BotController::myVoiceAudio)
        .Field("hitAudio", &BotController::hitAudio)
        .Field("dieSound", &BotController::dieSound)
        .Method("UpdateTarget", &BotController::UpdateTarget)
        .Method("DestroySelf", &BotController::DestroySelf)
        .Method("StartAttackR", &BotController::StartAttackR)
        .Method("StopAttackR", &BotController::StopAttackR)
        .Method("DamageRPC", &BotController::DamageRPC)
        .Method("UpdateHP", &BotController::UpdateHP);
}

engine::NetworkView* BotController::View() const {
    return GetEntity().GetComponentInParent<engine::NetworkView>(true);
}

bool BotController::IsMine() const {
    engine::NetworkView* view = View();
    return view && view->IsMine();
}

void BotController::OnCreate() {
    if (agent) agent->SetEnabled(IsMine());
}

void BotController::Start() {
    InvokeRepeating("UpdateTarget", kFirstTargetDelay, UpdateTargetPeriod);
    GameController::NewPlayerJoined->Add(this, [this](IMatchCharacter* newcomer) {
        engine::NetworkView* view = newcomer ? newcomer->View() : nullptr;
        if (view) UpdateNewcomer(view->Owner());
    });
}

void BotController::UpdateNewcomer(int actor) {
    engine::NetworkView* view = View();
    // The service keeps no calls for late joiners, so they would see a fresh, idle bot.
    if (!view || !view->IsMine() || hp <= 0 || actor == view->Owner()) return;
    view->Call("UpdateHP", netservice::CallTarget::Player(actor),
               {engine::Value(GeneralUtils::ShortIt(hp))});
    if (isAttacking) view->Call("StartAttackR", netservice::CallTarget::Player(actor));
}

void BotController::Update() {
    if (IsMine()) CheckAttack();
}

bool BotController::TargetSqrDistance(float& d2) const {
    CharacterMotor* target = targetPlayer.Get();
    if (!target) return false;
    d2 = (target->GetTransform().Position() - GetTransform().Position()).SqrMagnitude();
    return true;
}

void BotController::CheckAttack() {
    float d2 = 0;
    if (hp <= 0 || !TargetSqrDistance(d2)) return;
    if (d2 < attackDist * attackDist) {
        if (!isAttacking) StartAttack();
    } else if (isAttacking) {
        StopAttack();
    }
}

void BotController::UpdateTarget() {
    if (!IsMine()) return;
    GameController* match = GameController::instance;
    CharacterMotor* candidate = match ? CharacterMotor::Of(match->OurPlayer.Get()) : nullptr;
    if (!candidate) return;
    engine::Vec3 me = GetTransform().Position();
    float best = (candidate->GetTransform().Position() - me).SqrMagnitude();
    for (auto& other : match->OtherPlayers) {
        CharacterMotor* motor = CharacterMotor::Of(other.Get());
        if (!motor || !motor->IsAlive()) continue;
        float d2 = (motor->GetTransform().Position() - me).SqrMagnitude();
        if (d2 < best) {
            best = d2;
            candidate = motor;
        }
    }
    targetPlayer = candidate;
    if (agent && agent->IsEnabled()) agent->SetDestination(candidate->GetTransform().Position());
}

void BotController::StartAttack() {
    if (agent && agent->IsEnabled()) agent->Stop();
    attackVariant_ = engine::Random::Range(0, attackTypesCount);
    if (engine::NetworkView* view = View())
        view->Call("StartAttackR", netservice::CallTarget::All());
}

void BotController::StartAttackR() {
    if (animator)
        animator->SetBool("Attack", true);
    else if (animation2)
        animation2->Play("Attack");
    isAttacking = true;
}

void BotController::StopAttack() {
    if (agent && agent->IsEnabled()) agent->Resume();
    if (engine::NetworkView* view = View())
        view->Call("StopAttackR", netservice::CallTarget::All());
}

void BotController::StopAttackR() {
    isAttacking = false;
    if (animator)
        animator->SetBool("Attack", false);
    else if (animation2)
        animation2->Play("Run");
}

void BotController::DamageTarget() {
    CharacterMotor* target = targetPlayer.Get();
    // The arms may still come down while the body falls: the dead hurt nobody.
    if (!target || hp <= 0) return;
    if (hitAudio) hitAudio->Play();
    float d2 = 0;
    if (!IsMine() || !TargetSqrDistance(d2) || d2 > attackDist * attackDist) return;
    auto* receiver = target->GetEntity().GetComponent<DamageReciver2>();
    if (!receiver) receiver = target->GetEntity().GetComponentInChildren<DamageReciver2>();
    // Nobody is credited with a bot's kill.
    if (receiver) receiver->Damage(damagePerAttack, 0);
}

void BotController::ApplyDamage(float val, int) {
    if (engine::NetworkView* view = View())
        view->Call("DamageRPC", netservice::CallTarget::All(),
                   {engine::Value(GeneralUtils::ShortIt(val))});
}

void BotController::ApplyHeal(float) {}

void BotController::DamageRPC(std::int16_t dmg) {
    if (!IsMine() || hp <= 0) return;
    hp -= dmg;
    if (engine::NetworkView* view = View())
        view->Call("UpdateHP", netservice::CallTarget::All(),
                   {engine::Value(GeneralUtils::ShortIt(hp))});
}

void BotController::UpdateHP(std::int16_t newHP) {
    hp = newHP;
    if (hp > 0) return;
    if (animator)
        animator->CrossFade("Die", kDieFade);
    else if (animation2)
        animation2->Play("Die");
    if (agent && agent->IsEnabled() && agent->IsOnNavMesh()) agent->Stop();
    // A fallen body stops blocking shots and walkers.
    if (auto* capsule = GetEntity().GetComponent<engine::CapsuleCollider>()) {
        capsule->SetHeight(capsule->Height() * kFallenCapsuleScale);
        capsule->SetCenter({});
    } else if (auto* body = GetEntity().GetComponent<engine::CharacterController>()) {
        body->SetHeight(body->Height() * kFallenCapsuleScale);
        body->SetCenter({});
    }
    if (IsMine()) Invoke("DestroySelf", destroyingDuration);
    if (myVoiceAudio) {
        myVoiceAudio->clip = dieSound;
        myVoiceAudio->loop = false;
        if (dieSound) myVoiceAudio->Play();
    }
    if (!died_) {
        died_ = true;
        OnDied();
    }
}

void BotController::DestroySelf() {
    DestroyOwnedNetworkObject(*this);
}

}  // namespace game
