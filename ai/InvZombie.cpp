#include "ai/InvZombie.h"

#include "ai/ZombieManager.h"
#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "match/ArenaScript.h"

namespace game {

TR_REGISTER_COMPONENT(InvZombie)

void InvZombie::Reflect(engine::TypeBuilder<InvZombie>& t) {
    t.Field("characterController", &InvZombie::characterController)
        .Field("useNavMesh", &InvZombie::useNavMesh);
}

namespace {

void Remove(engine::Component* c) {
    if (!c) return;
    c->SetEnabled(false);
    c->GetWorld().Destroy(c);
}

}  // namespace

void InvZombie::OnCreate() {
    all->push_back(this);
    if (ArenaScript* arena = ArenaScript::instance) useNavMesh = arena->isNavMeshArena;
    engine::Entity& e = GetEntity();
    if (useNavMesh) {
        Remove(e.GetComponent<engine::CharacterController>());
        Remove(e.GetComponent<engine::Rigidbody>());
        characterController = nullptr;
        if (!agent) agent = e.GetComponent<engine::NavMeshAgent>();
        // Only the owner walks the zombie; copies follow its stream.
        if (agent) agent->SetEnabled(IsMine());
    } else {
        Remove(agent.Get() ? agent.Get() : e.GetComponent<engine::NavMeshAgent>());
        agent = nullptr;
        characterController = e.GetComponent<engine::CharacterController>();
        if (characterController) {
            characterController->SetEnabled(true);
            // The controller is the body here: a second capsule would stand in its way.
            Remove(e.GetComponent<engine::CapsuleCollider>());
        }
    }
}

void InvZombie::OnDestroy() {
    std::erase(*all, this);
    BotController::OnDestroy();
}

void InvZombie::Start() {
    BotController::Start();
    if (useNavMesh) return;
    if (auto* body = GetEntity().GetComponent<engine::Rigidbody>()) {
        body->SetUseGravity(false);
        body->SetKinematic(true);
    }
}

void InvZombie::Update() {
    BotController::Update();
    if (!useNavMesh) MoveToTarget();
}

void InvZombie::MoveToTarget() {
    CharacterMotor* target = targetPlayer.Get();
    if (!target || hp <= 0) return;
    if (!isAttacking && characterController) {
        engine::Vec3 to = target->GetTransform().Position() - GetTransform().Position();
        engine::Vec3 dir = to.Normalized() * kWalkSpeed;
        moveDelta = {dir.x, -1, dir.z};
        characterController->SimpleMove(moveDelta);
    }
    FaceTarget();
}

void InvZombie::FaceTarget() {
    engine::Vec3 to = targetPlayer->GetTransform().Position() - GetTransform().Position();
    to.y = 0;
    if (to.SqrMagnitude() < 1e-8f) return;
    GetTransform().SetRotation(engine::Quat::LookRotation(to.Normalized()));
}

}  // namespace game

namespace game {

void InvZombie::OnDied() {
    ++*killed;
    if (ZombieManager* manager = ZombieManager::instance) manager->OnZombieDied(*this);
}

}  // namespace game
