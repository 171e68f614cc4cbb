#pragma once
// An upright capsule moved by displacements: it stops at colliders and slides along them, climbs
// steps up to its step offset and slopes up to its slope limit, and reports whether its last
// move touched ground. It is seen by casts and triggers like any collider, bodies bump into it,
// and it never pushes bodies itself. Another capsule blocks it but never shoves it: one that
// already overlaps it at the start of a move lets it pass. Its size follows the object's world
// scale.
#include <vector>

class btCollisionObject;

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class CharacterController;

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Entity* entity = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point;
    Vec3 normal;
    Vec3 moveDirection;
    float moveLength = 0;
};

class CharacterController : public Collider {
    TR_COMPONENT(CharacterController, Collider)
public:
    // Moves by `motion` (world units) with collide-and-slide; returns the CollisionFlags touched.
    int Move(const Vec3& motion);
    // Moves at `velocity` (units per second) for this frame with gravity applied; the vertical
    // part of `velocity` is ignored. Returns whether the capsule is on the ground.
    bool SimpleMove(const Vec3& velocity);

    bool IsGrounded() const { return (flags_ & CollisionFlags::Below) != 0; }
    int Flags() const { return flags_; }
    // How far the last move actually went, divided by the frame time.
    const Vec3& Velocity() const { return velocity_; }

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    float StepOffset() const { return stepOffset_; }
    void SetStepOffset(float offset) { stepOffset_ = offset; }
    float SlopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float SkinWidth() const { return skinWidth_; }
    void SetSkinWidth(float width) { skinWidth_ = width; }
    float MinMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float distance) { minMoveDistance_ = distance; }

    bool ContainsPoint(const Vec3& point) const override;
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    bool IsController() const override { return true; }
    static void Reflect(TypeBuilder<CharacterController>& t);

private:
    struct Dimensions;
    struct SweepHit;
    Dimensions Measure() const;
    bool TryMove(const Dimensions& d, Vec3& centre, const Vec3& motion, bool allowStep, int& flags,
                 std::vector<ControllerColliderHit>& hits);
    SweepHit Sweep(const Dimensions& d, const Vec3& from, const Vec3& delta) const;
    Vec3 Depenetrate(const Dimensions& d, const Vec3& centre, std::uint64_t staticsMovedSince);
    bool Walkable(const Vec3& normal) const;
    Vec3 SurfaceNormalBelow(const Vec3& point, const Vec3& centre, const Vec3& fallback) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;

    int flags_ = CollisionFlags::None;
    Vec3 velocity_;
    float fallSpeed_ = 0;  // SimpleMove's vertical speed
    // Where the last move left the object: if it is still there, only moving things can have
    // come into the capsule since.
    Vec3 settledAt_;
    bool settled_ = false;
    std::uint64_t settledStamp_ = 0;
    // Other capsules this one overlapped at the start of the current move: they do not stop it.
    std::vector<const btCollisionObject*> overlapping_;
    // The hits of the last move, kept so a walking character does not allocate every step.
    std::vector<ControllerColliderHit> hitBuffer_;
};

}  // namespace engine
