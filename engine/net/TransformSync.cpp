#include "engine/net/TransformSync.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CharacterController.h"

namespace engine {

TR_REGISTER_COMPONENT(TransformSync)

void TransformSync::Reflect(TypeBuilder<TransformSync>& t) {
    t.Field("synchronizePosition", &TransformSync::synchronizePosition);
    t.Field("synchronizeRotation", &TransformSync::synchronizeRotation);
    t.Field("smoothing", &TransformSync::smoothing);
    t.Field("teleportDistance", &TransformSync::teleportDistance);
    t.Field("extrapolate", &TransformSync::extrapolate);
    t.Field("maxExtrapolation", &TransformSync::maxExtrapolation);
}

namespace {
// The update's first byte; the remaining bits are free for later use.
constexpr uint8_t kTeleported = 1;

// Where an object at `p` moving at `v` and speeding up by `a` is `t` seconds on. Braking ends
// where it would turn back, and a body at rest stays put: a sudden stop is no pull backwards.
Vec3 Carry(const Vec3& p, const Vec3& v, const Vec3& a, float t) {
    constexpr float kAtRest = 1e-3f;
    float speed = v.Magnitude();
    if (speed < kAtRest) return p;
    float along = Vec3::Dot(a, v) / speed;  // speeding up (> 0) or braking (< 0) along the way
    if (along < 0) t = std::min(t, speed / -along);
    return p + v * t + a * (0.5f * t * t);
}
}  // namespace

void TransformSync::Start() {
    view_ = GetComponent<NetworkView>();
}

bool TransformSync::IsCopy() const {
    // The fallback covers calls made before Start() or after the cached view is gone; without any
    // view the object is no copy.
    NetworkView* view = view_.Get() ? view_.Get() : GetComponent<NetworkView>();
    return view && !view->IsMine();
}

double TransformSync::Now() const {
    NetworkService* net = NetworkService::Of(GetWorld());
    return net ? net->Time() : Time::TimeSinceStart();
}

void TransformSync::Teleport(const Vec3& position, const Quat& rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
    teleportToSend_ = true;
    // A jump is no walk: the velocity counts only what it moves from here.
    lastPosition_ = position;
}

// The owner notes, after everything has moved it this frame, how fast it went and when.
void TransformSync::TrackVelocity() {
    Vec3 p = GetTransform().Position();
    double now = Now();
    double span = now - poseTime_;
    Vec3 velocity =
        tracking_ && span > 0 ? (p - lastPosition_) * static_cast<float>(1 / span) : Vec3{};
    acceleration_ = tracking_ && span > 0 ? (velocity - velocity_) * static_cast<float>(1 / span)
                                          : Vec3{};
    acceleration_ = Vec3::ClampMagnitude(acceleration_, kMaxAcceleration);
    velocity_ = velocity;
    lastPosition_ = p;
    poseTime_ = now;
    tracking_ = true;
}

Vec3 TransformSync::PredictedAt(double time) const {
    double ahead = std::clamp(time - targetTime_, 0.0, static_cast<double>(maxExtrapolation));
    return Carry(targetPosition_, targetVelocity_, targetAcceleration_, static_cast<float>(ahead));
}

void TransformSync::OnNetworkWrite(netservice::StreamWriter& stream) {
    const Transform& t = GetTransform();
    stream.WriteByte(teleportToSend_ ? kTeleported : 0);
    teleportToSend_ = false;
    if (synchronizePosition) {
        Vec3 p = t.Position();
        if (extrapolate && tracking_) {
            // The pose taken at the end of the last frame, carried on to the update's stamp.
            double ahead = std::clamp(Now() - poseTime_, 0.0, double(maxExtrapolation));
            p = Carry(lastPosition_, velocity_, acceleration_, static_cast<float>(ahead));
        }
        stream.WriteVec3({p.x, p.y, p.z});
        if (extrapolate) {
            stream.WriteVec3({velocity_.x, velocity_.y, velocity_.z});
            stream.WriteVec3({acceleration_.x, acceleration_.y, acceleration_.z});
        }
    }
    if (synchronizeRotation) {
        Quat q = t.Rotation();
        stream.WriteVec4({q.x, q.y, q.z, q.w});
    }
}

void TransformSync::OnNetworkRead(netservice::StreamReader& stream, double sendTime) {
    uint8_t flags = stream.ReadByte();
    const Transform& t = GetTransform();
    Vec3 position = t.Position();
    Vec3 velocity;
    Vec3 acceleration;
    Quat rotation = t.Rotation();
    if (synchronizePosition) {
        auto p = stream.ReadVec3();
        position = {p.x, p.y, p.z};
        if (extrapolate) {
            auto v = stream.ReadVec3();
            velocity = {v.x, v.y, v.z};
            auto a = stream.ReadVec3();
            acceleration = {a.x, a.y, a.z};
        }
    }
    if (synchronizeRotation) {
        auto q = stream.ReadVec4();
        rotation = {q.x, q.y, q.z, q.w};
    }
    if (!stream.Ok()) return;
    // The first update places a copy where its owner is.
    jumpPending_ = jumpPending_ || !hasTarget_ || (flags & kTeleported) != 0;
    targetPosition_ = position;
    targetVelocity_ = velocity;
    targetAcceleration_ = acceleration;
    targetTime_ = sendTime;
    // Whatever the copy shows that the new update does not predict is closed gradually.
    offset_ = extrapolate && !jumpPending_ ? t.Position() - PredictedAt(shownTime_) : Vec3{};
    targetRotation_ = rotation;
    hasTarget_ = true;
}

void TransformSync::FollowPrediction() {
    Transform& t = GetTransform();
    shownTime_ = Now();
    bool controlled = GetComponent<CharacterController>() != nullptr;
    if (jumpPending_ || controlled || smoothing <= 0 || offset_.Magnitude() > teleportDistance) {
        offset_ = {};
        t.SetPositionAndRotation(PredictedAt(shownTime_), targetRotation_);
        jumpPending_ = false;
        return;
    }
    float k = 1 - std::exp(-smoothing * Time::DeltaTime());
    offset_ = offset_ * (1 - k);
    t.SetPositionAndRotation(PredictedAt(shownTime_) + offset_,
                             Quat::Slerp(t.Rotation(), targetRotation_, k));
}

void TransformSync::ApplyExactly() {
    GetTransform().SetPositionAndRotation(targetPosition_, targetRotation_);
    jumpPending_ = false;
}

// After the per-frame callbacks, so whatever else moved the copy this frame is overruled.
void TransformSync::LateUpdate() {
    bool copy = IsCopy();
    if (extrapolate && !copy) return TrackVelocity();
    if (!hasTarget_ || !copy) return;
    if (extrapolate) return FollowPrediction();
    Transform& t = GetTransform();
    bool controlled = GetComponent<CharacterController>() != nullptr;
    if (jumpPending_ || controlled || smoothing <= 0 ||
        Vec3::Distance(t.Position(), targetPosition_) > teleportDistance) {
        return ApplyExactly();
    }
    float k = 1 - std::exp(-smoothing * Time::DeltaTime());
    t.SetPositionAndRotation(Vec3::Lerp(t.Position(), targetPosition_, k),
                             Quat::Slerp(t.Rotation(), targetRotation_, k));
}

}  // namespace engine
