/*
 * Drives a camera rig: each engine tick first tries to replace a lost target, then calls
 * FollowTarget if updateType names that tick. ManualUpdate does the same for its caller without
 * checking updateType. Targets found by tag go through SetTarget, which refreshes the body
 * reference along with the target.
 */
#include "engine/render/FollowTargetRig.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

TR_REGISTER_COMPONENT(FollowTargetRig)

void FollowTargetRig::SetTarget(Transform* newTarget) {
    target = newTarget;
    // Cleared before the null check, so no path leaves the previous target's body behind.
    targetRigidbody_.Reset();
    if (!newTarget) return;
    // The physics layer registers its body type by this name; the rig only keeps a reference.
    if (const TypeInfo* body = TypeRegistry::Find("Rigidbody"))
        targetRigidbody_ = newTarget->GetEntity().GetComponent(*body);
}

void FollowTargetRig::FindAndTargetPlayer() {
    if (Entity* player = GetWorld().FindWithTag(playerTag)) SetTarget(&player->GetTransform());
}

void FollowTargetRig::RetargetIfLost() {
    Transform* t = target.Get();
    // An inactive target counts as lost too; if the tag search finds nothing, the old one stays.
    if (autoTargetPlayer && (!t || !t->GetEntity().ActiveInHierarchy())) FindAndTargetPlayer();
}

void FollowTargetRig::Start() {
    if (autoTargetPlayer) FindAndTargetPlayer();
    // A target assigned straight to the field has had no body looked up yet.
    if (Transform* t = target.Get(); t && !targetRigidbody_) SetTarget(t);
}

void FollowTargetRig::FixedUpdate() {
    RetargetIfLost();
    if (updateType == RigUpdateType::FixedUpdate) FollowTarget(Time::DeltaTime());
}

void FollowTargetRig::LateUpdate() {
    RetargetIfLost();
    if (updateType == RigUpdateType::LateUpdate) FollowTarget(Time::DeltaTime());
}

void FollowTargetRig::ManualUpdate(float deltaTime) {
    RetargetIfLost();
    FollowTarget(deltaTime);
}

}  // namespace engine
