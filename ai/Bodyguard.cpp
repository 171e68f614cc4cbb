#include "ai/Bodyguard.h"

#include "character/CharacterMotor.h"
#include "core/DamageReciver2.h"
#include "core/OwnedNetworkObject.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CharacterController.h"

namespace game {

TR_REGISTER_COMPONENT(Bodyguard)

void Bodyguard::Reflect(engine::TypeBuilder<Bodyguard>& t) {
    t.Field("hp", &Bodyguard::hp)
        .Field("animator", &Bodyguard::animator)
        .Field("damagePerAttack", &Bodyguard::damagePerAttack)
        .Field("attackDist", &Bodyguard::attackDist)
        .Field("hitAudio", &Bodyguard::hitAudio)
        .Field("minDistToOwner", &Bodyguard::minDistToOwner)
        .Field("speed", &Bodyguard::speed)
        .Method("StartAttackR", &Bodyguard::StartAttackR)
        .Method("StopAttackR", &Bodyguard::StopAttackR)
        .Method("DamageTarget", &Bodyguard::DamageTarget)
        .Method("DamageRPC", &Bodyguard::DamageRPC)
        .Method("UpdateHP", &Bodyguard::UpdateHP)
        .Method("SyncAnimRun", &Bodyguard::SyncAnimRun)
        .Method("SyncAnimIdle", &Bodyguard::SyncAnimIdle)
        .Method("DestroySelf", &Bodyguard::DestroySelf);
}

engine::NetworkView* Bodyguard::View() const {
    return GetEntity().GetComponentInParent<engine::NetworkView>(true);
}

bool Bodyguard::IsMine() const {
    engine::NetworkView* view = View();
    return view && view->IsMine();
}

void Bodyguard::Send(const char* method) {
    if (engine::NetworkView* view = View()) view->Call(method, netservice::CallTarget::All());
}

void Bodyguard::OnCreate() {
    if (!animator) animator = GetEntity().GetComponentInChildren<engine::Animator>();
    characterController = GetEntity().GetComponent<engine::CharacterController>();
}

void Bodyguard::SetOwner(CharacterMotor* owner) {
    myOwner = owner;
    if (HasStarted()) Start();
}

void Bodyguard::Start() {
    if (animator && !listening_) animator->Play("Idle");
    CharacterMotor* owner = myOwner.Get();
    if (!IsMine() || !owner || listening_) return;
    listening_ = true;
    owner->DamagedBySomeone.Add(
        this, [this](CharacterMotor* sender, int from) { OnMyOwnerDamaged(sender, from); });
}

void Bodyguard::LateUpdate() {
    engine::NetworkView* view = View();
    if (view && view->ViewId() != 0 && view->OwnerGone()) {
        GetWorld().Destroy(&view->GetEntity());
        return;
    }
    if (!IsMine()) return;
    CheckAttack();
    KeepDistToOwner();
}

void Bodyguard::OnMyOwnerDamaged(CharacterMotor*, int frommWhomViewId) {
    CharacterMotor* owner = myOwner.Get();
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    if (!owner || !net || frommWhomViewId == 0) return;
    engine::NetworkView* attacker = net->Find(frommWhomViewId);
    if (!attacker) return;
    float d2 =
        (attacker->GetTransform().Position() - owner->GetTransform().Position()).SqrMagnitude();
    if (d2 < kDefendRange * kDefendRange) myEnemy = attacker;
}

void Bodyguard::CheckAttack() {
    engine::NetworkView* enemy = myEnemy.Get();
    if (hp <= 0 || !enemy) return;
    float d2 = (enemy->GetTransform().Position() - GetTransform().Position()).SqrMagnitude();
    bool inReach = d2 < attackDist * attackDist;
    if (inReach && !isAttacking)
        StartAttack();
    else if (!inReach && isAttacking)
        StopAttack();
}

void Bodyguard::StartAttack() {
    if (engine::NetworkView* view = View())
        view->Call("StartAttackR", netservice::CallTarget::All(), {engine::Value(std::int32_t(0))});
}

void Bodyguard::StartAttackR(int) {
    if (animator) animator->SetBool("Attack", true);
    isAttacking = true;
}

void Bodyguard::StopAttack() {
    Send("StopAttackR");
}

void Bodyguard::StopAttackR() {
    isAttacking = false;
    if (animator) animator->SetBool("Attack", false);
}

void Bodyguard::DamageTarget() {
    engine::NetworkView* enemy = myEnemy.Get();
    if (!enemy) return;
    if (hitAudio) hitAudio->Play();
    if (!IsMine()) return;
    float d2 = (enemy->GetTransform().Position() - GetTransform().Position()).SqrMagnitude();
    if (d2 > attackDist * attackDist) return;
    auto* receiver = enemy->GetEntity().GetComponent<DamageReciver2>();
    if (!receiver) receiver = enemy->GetEntity().GetComponentInChildren<DamageReciver2>();
    if (receiver) receiver->Damage(damagePerAttack, 0);
}

void Bodyguard::KeepDistToOwner() {
    CharacterMotor* owner = myOwner.Get();
    if (hp <= 0 || !owner) return;
    engine::Vec3 to = owner->GetTransform().Position() - GetTransform().Position();
    float now = engine::Time::TimeSinceStart();
    if (to.SqrMagnitude() >= minDistToOwner * minDistToOwner) {
        engine::Vec3 flat{to.x, 0, to.z};
        if (flat.SqrMagnitude() > 1e-8f) {
            flat = flat.Normalized();
            GetTransform().SetRotation(engine::Quat::LookRotation(flat));
            if (characterController) characterController->SimpleMove(flat * speed);
        }
        if (!isChasingOwner) Send("SyncAnimRun");
        lastChTime1 = now;
        isChasingOwner = true;
    } else if (now - lastChTime1 > kIdleDelay && isChasingOwner) {
        // The delay keeps the walk from flickering when the owner stops for a moment.
        Send("SyncAnimIdle");
        isChasingOwner = false;
    }
}

void Bodyguard::ApplyDamage(float val, int fromWhom) {
    if (engine::NetworkView* view = View())
        view->Call("DamageRPC", netservice::CallTarget::All(),
                   {engine::Value(val), engine::Value(std::int32_t(fromWhom))});
}

void Bodyguard::ApplyHeal(float) {}

void Bodyguard::DamageRPC(float dmg, int) {
    if (!IsMine() || hp <= 0) return;
    hp -= dmg;
    if (engine::NetworkView* view = View())
        view->Call("UpdateHP", netservice::CallTarget::All(), {engine::Value(hp)});
}

void Bodyguard::UpdateHP(float newHP) {
    hp = newHP;
    if (hp > 0) return;
    if (animator) animator->Play("Die");
    if (IsMine()) Invoke("DestroySelf", kRemoveDelay);
}

void Bodyguard::SyncAnimRun() {
    if (animator) animator->Play("Run");
}

void Bodyguard::SyncAnimIdle() {
    if (animator) animator->CrossFade("Idle", kIdleFade);
}

void Bodyguard::DestroySelf() {
    DestroyOwnedNetworkObject(*this);
}

}  // namespace game
