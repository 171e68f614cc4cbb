#pragma once
// Base of camera rigs that follow a target: calls FollowTarget(frame time) every frame (or
// every fixed step), keeps the target's rigid body at hand, and can find the player by tag
// whenever it has no target.
#include "engine/core/Component.h"
#include "engine/core/Enums.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

TR_ENUM(RigUpdateType, int, FixedUpdate = 0, LateUpdate, ManualUpdate)

class FollowTargetRig : public Component {
    TR_COMPONENT(FollowTargetRig, Component)
public:
    Ref<Transform> target;
    bool autoTargetPlayer = true;
    std::string playerTag = "Player";
    RigUpdateType updateType = RigUpdateType::LateUpdate;

    static void Reflect(TypeBuilder<FollowTargetRig>& t) {
        t.Field("target", &FollowTargetRig::target)
            .Field("autoTargetPlayer", &FollowTargetRig::autoTargetPlayer)
            .Field("playerTag", &FollowTargetRig::playerTag)
            .Field("updateType", &FollowTargetRig::updateType);
    }

    virtual void SetTarget(Transform* newTarget);
    Transform* Target() const { return target.Get(); }
    // The target's rigid body component, when it has one.
    Component* TargetRigidbody() const { return targetRigidbody_.Get(); }
    void FindAndTargetPlayer();
    // Moves the rig; `deltaTime` is the frame time (the step in fixed-step mode).
    virtual void FollowTarget(float deltaTime) { (void)deltaTime; }
    // For ManualUpdate rigs.
    void ManualUpdate(float deltaTime);

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void RetargetIfLost();
    Ref<Component> targetRigidbody_;
};

}  // namespace engine
