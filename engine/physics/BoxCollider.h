#pragma once
// A box volume of `size` around the centre, turned and scaled with its object.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    TR_COMPONENT(BoxCollider, Collider)
public:
    const Vec3& Size() const { return size_; }
    void SetSize(const Vec3& size);
    bool ContainsPoint(const Vec3& point) const override;

    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    static void Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size_); }

private:
    Vec3 size_ = Vec3::One();
};

}  // namespace engine
