#pragma once
// Conversions between the engine's math types and the simulation library's. Both use the same
// axes and the same quaternion algebra, so values pass through unchanged.
#include <btBulletDynamicsCommon.h>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace engine
