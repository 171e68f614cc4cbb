#pragma once
// A weapon owner whose throwing guns (grenade launchers) relay their throws through it.
#include "engine/math/Vec.h"

namespace game {

class IIShootableThrowable {
public:
    virtual ~IIShootableThrowable() = default;
    // `rot` is in Euler degrees.
    virtual void ThrowBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                                   float strength) = 0;
};

}  // namespace game
