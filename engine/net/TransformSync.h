#pragma once
// Streams an object's position and rotation from its owner; copies follow. Copies glide toward
// each update, and jump when the owner teleported or they are too far behind. An object that
// carries a character controller is teleported to every update instead of glided: whatever moves
// it under gravity on a copy would otherwise drag it off the owner's pose between updates.
// With `extrapolate`, the owner also sends its velocity and acceleration and the pose it has at the
// send time, and copies carry that pose on to the present moment of the shared network clock, so
// an object that keeps walking is shown where its owner has it now rather than one update ago.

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
    bool extrapolate = false;
    float maxExtrapolation = 0.5f;  // seconds a copy goes on past its newest update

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
    double Now() const;
    void TrackVelocity();
    Vec3 PredictedAt(double time) const;
    void FollowPrediction();

    Ref<NetworkView> view_;
    bool hasTarget_ = false;
    bool jumpPending_ = false;     // a copy: the next placement is a jump
    bool teleportToSend_ = false;  // the owner: the next update says it teleported
    Vec3 targetPosition_;
    Quat targetRotation_;

    // Speeding up harder than this is taken as a knock, not as walking.
    static constexpr float kMaxAcceleration = 40;

    // Owner, with extrapolate: the velocity and its change over the last frame, and when that
    // pose was taken.
    Vec3 velocity_;
    Vec3 acceleration_;
    Vec3 lastPosition_;
    double poseTime_ = 0;
    bool tracking_ = false;
    // Copy, with extrapolate: the newest update's velocity and send time, and the gap to the
    // shown pose that is being closed.
    Vec3 targetVelocity_;
    Vec3 targetAcceleration_;
    double targetTime_ = 0;
    Vec3 offset_;
    double shownTime_ = 0;
};

}  // namespace engine
