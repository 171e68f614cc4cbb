#pragma once
// Streams an object's position and rotation from its owner; copies follow. Copies glide toward
// each update, and jump when the owner teleported or they are too far behind. An object that
// carries a character controller is teleported to every update instead of glided: whatever moves
// it under gravity on a copy would otherwise drag it off the owner's pose between updates.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/net/NetworkObserved.h"

namespace engine {

template <class T>
class TypeBuilder;
class NetworkView;

class TransformSync : public Component, public NetworkObserved {
    TR_COMPONENT(TransformSync, Component)

public:
    bool synchronizePosition = true;
    bool synchronizeRotation = true;
    float smoothing = 15;        // how fast copies close the gap, per second; 0: jump at once
    float teleportDistance = 5;  // copies farther than this from an update jump to it

    static void Reflect(TypeBuilder<TransformSync>& t);

    // On the owner: moves the object at once, and its copies jump instead of gliding.
    void Teleport(const Vec3& position, const Quat& rotation);

    void OnNetworkWrite(netservice::StreamWriter& stream) override;
    void OnNetworkRead(netservice::StreamReader& stream, double sendTime) override;
    void Start() override;
    void LateUpdate() override;

private:
    bool IsCopy() const;
    void ApplyExactly();

    Ref<NetworkView> view_;
    bool hasTarget_ = false;
    bool jumpPending_ = false;     // a copy: the next placement is a jump
    bool teleportToSend_ = false;  // the owner: the next update says it teleported
    Vec3 targetPosition_;
    Quat targetRotation_;
};

}  // namespace engine
