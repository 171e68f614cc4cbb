#pragma once
// A capsule of total `height` (caps included) and `radius` along one local axis (0 = x, 1 = y,
// 2 = z). Height and centre may change at run time (a fallen bot shrinks its capsule).
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    TR_COMPONENT(CapsuleCollider, Collider)
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    void SetDirection(int axis);
    bool ContainsPoint(const Vec3& point) const override;

    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        t.Field("radius", &CapsuleCollider::radius_)
            .Field("height", &CapsuleCollider::height_)
            .Field("direction", &CapsuleCollider::direction_);
    }

    // Radius and cylinder length (height without the caps) under a world scale.
    static void ScaledCapsule(float radius, float height, int axis, const Vec3& scale,
                              float& scaledRadius, float& cylinder);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
