#pragma once
// A sphere of `radius` around the centre; it grows with the largest axis of its object's scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    TR_COMPONENT(SphereCollider, Collider)
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    bool ContainsPoint(const Vec3& point) const override;

    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    static void Reflect(TypeBuilder<SphereCollider>& t) {
        t.Field("radius", &SphereCollider::radius_);
    }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
