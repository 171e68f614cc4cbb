/*
 * Carries an object's pose from its owner to the copies. An update holds a flag byte, then
 * position, then rotation, the last two only where switched on, so both ends need the same
 * switches. Reading merely stores a target; LateUpdate() moves a copy to it, and the owner's
 * object is left alone. Teleport() sets a flag that goes out with the next update and makes the
 * copies jump.
 */
#include "engine/net/TransformSync.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CharacterController.h"

namespace engine {

TR_REGISTER_COMPONENT(TransformSync)

void TransformSync::Reflect(TypeBuilder<TransformSync>& t) {
    t.Field("synchronizePosition", &TransformSync::synchronizePosition);
    t.Field("synchronizeRotation", &TransformSync::synchronizeRotation);
    t.Field("smoothing", &TransformSync::smoothing);
    t.Field("teleportDistance", &TransformSync::teleportDistance);
}

namespace {
// The update's first byte; the remaining bits are free for later use.
constexpr uint8_t kTeleported = 1;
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

void TransformSync::Teleport(const Vec3& position, const Quat& rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
    teleportToSend_ = true;
}

void TransformSync::OnNetworkWrite(netservice::StreamWriter& stream) {
    const Transform& t = GetTransform();
    stream.WriteByte(teleportToSend_ ? kTeleported : 0);
    teleportToSend_ = false;
    if (synchronizePosition) {
        Vec3 p = t.Position();
        stream.WriteVec3({p.x, p.y, p.z});
    }
    if (synchronizeRotation) {
        Quat q = t.Rotation();
        stream.WriteVec4({q.x, q.y, q.z, q.w});
    }
}

void TransformSync::OnNetworkRead(netservice::StreamReader& stream, double) {
    uint8_t flags = stream.ReadByte();
    const Transform& t = GetTransform();
    // A part that is not streamed keeps the copy's present pose as its target.
    targetPosition_ = t.Position();
    targetRotation_ = t.Rotation();
    if (synchronizePosition) {
        auto p = stream.ReadVec3();
        targetPosition_ = {p.x, p.y, p.z};
    }
    if (synchronizeRotation) {
        auto q = stream.ReadVec4();
        targetRotation_ = {q.x, q.y, q.z, q.w};
    }
    if (!stream.Ok()) return;
    // The first update places a copy where its owner is.
    jumpPending_ = jumpPending_ || !hasTarget_ || (flags & kTeleported) != 0;
    hasTarget_ = true;
}

void TransformSync::ApplyExactly() {
    GetTransform().SetPositionAndRotation(targetPosition_, targetRotation_);
    jumpPending_ = false;
}

// After the per-frame callbacks, so whatever else moved the copy this frame is overruled.
void TransformSync::LateUpdate() {
    if (!hasTarget_ || !IsCopy()) return;
    Transform& t = GetTransform();
    bool controlled = GetComponent<CharacterController>() != nullptr;
    if (jumpPending_ || controlled || smoothing <= 0 ||
        Vec3::Distance(t.Position(), targetPosition_) > teleportDistance) {
        return ApplyExactly();
    }
    // Covers the same share of the gap for the same time at any frame rate: with smoothing 15, a
    // frame of 0.02 s gives k = 1 - e^-0.3, about 0.26, and two frames of 0.01 s together give the
    // same.
    float k = 1 - std::exp(-smoothing * Time::DeltaTime());
    t.SetPositionAndRotation(Vec3::Lerp(t.Position(), targetPosition_, k),
                             Quat::Slerp(t.Rotation(), targetRotation_, k));
}

}  // namespace engine
