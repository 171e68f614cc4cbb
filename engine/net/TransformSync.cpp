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
}  // namespace

void TransformSync::Start() {
    view_ = GetComponent<NetworkView>();
}

bool TransformSync::IsCopy() const {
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
    velocity_ = tracking_ && span > 0 ? (p - lastPosition_) * static_cast<float>(1 / span) : Vec3{};
    lastPosition_ = p;
    poseTime_ = now;
    tracking_ = true;
}

Vec3 TransformSync::PredictedAt(double time) const {
    double ahead = std::clamp(time - targetTime_, 0.0, static_cast<double>(maxExtrapolation));
    return targetPosition_ + targetVelocity_ * static_cast<float>(ahead);
}

void TransformSync::OnNetworkWrite(netservice::StreamWriter& stream) {
    const Transform& t = GetTransform();
    stream.WriteByte(teleportToSend_ ? kTeleported : 0);
    teleportToSend_ = false;
    if (synchronizePosition) {
        Vec3 p = t.Position();
        if (extrapolate) {
            // The pose was taken at the end of the last frame; the update is stamped now.
            double ahead =
                tracking_ ? std::clamp(Now() - poseTime_, 0.0, double(maxExtrapolation)) : 0;
            p = p + velocity_ * static_cast<float>(ahead);
        }
        stream.WriteVec3({p.x, p.y, p.z});
        if (extrapolate) stream.WriteVec3({velocity_.x, velocity_.y, velocity_.z});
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
    Quat rotation = t.Rotation();
    if (synchronizePosition) {
        auto p = stream.ReadVec3();
        position = {p.x, p.y, p.z};
        if (extrapolate) {
            auto v = stream.ReadVec3();
            velocity = {v.x, v.y, v.z};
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
