/*
 * Moves an upright capsule by displacements, using sweeps against the simulation instead of
 * forces. A move syncs transforms, pushes the capsule out of solid overlaps, then tries the motion
 * as an up, an across and a down sweep, and repeats it without the step if the step ends on
 * unsuitable ground. Only after that is the object's position written and the hits passed to
 * listeners. The push-out pass also fills the list of overlapping capsules that the sweeps ignore,
 * so it has to run before them. Inside a move, positions are those of the capsule's centre; the
 * offset from the object's origin is added at the start and subtracted at the end.
 */
#include "engine/physics/CharacterController.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsListeners.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayCaster.h"

namespace engine {

TR_REGISTER_COMPONENT(CharacterController)

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
    // Only the settings are registered; flags, velocity, fall speed and the settled position are
    // run-time state and stay out.
    t.Field("radius", &CharacterController::radius_)
        .Field("height", &CharacterController::height_)
        .Field("stepOffset", &CharacterController::stepOffset_)
        .Field("slopeLimit", &CharacterController::slopeLimit_)
        .Field("skinWidth", &CharacterController::skinWidth_)
        .Field("minMoveDistance", &CharacterController::minMoveDistance_);
}

struct CharacterController::Dimensions {
    // World units. The cylinder excludes the caps, so radius 0.5 and height 2 at scale 1 give a
    // cylinder of 1 and a half height of 1.
    float radius, cylinder, halfHeight;
    // The gap is 2% of the radius, held between 0.0005 and 0.01: a radius of 0.3 gives 0.006, and
    // 0.5 or more gives 0.01.
    float stepOffset, skin, gap;
    Vec3 centreOffset;  // from the object's origin to the capsule's centre, world units
};

// The distance is in world units along the swept delta, not a fraction of it.
struct CharacterController::SweepHit {
    bool hit = false;
    float distance = 0;
    Vec3 normal;
    Vec3 point;
    Collider* collider = nullptr;
};

namespace {
// Bounds the sweeps spent in corners; motion still left after the fourth pass is dropped.
constexpr int kSlideIterations = 4;

bool Contains(const std::vector<const btCollisionObject*>& objects, const btCollisionObject* o) {
    return std::find(objects.begin(), objects.end(), o) != objects.end();
}

struct ControllerSweep : btCollisionWorld::ClosestConvexResultCallback {
    ControllerSweep(const btVector3& from, const btVector3& to, const CharacterController& self,
                    const btCollisionObject* own, PhysicsWorld& physics, const btVector3& dir,
                    const std::vector<const btCollisionObject*>& passable)
        : ClosestConvexResultCallback(from, to),
          self(self),
          own(own),
          physics(physics),
          dir(dir),
          passable(passable) {}
    // Replaces the library's group and mask test. Layer rules wait for addSingleResult, where the
    // exact collider is known, because one body can hold several.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsObject* p = PhysicsObject::Of(object);
        return object != own && p && !p->IsTrigger() && !Contains(passable, object);
    }
    // The reported index names a compound's child only for a body; on a mesh it would be a
    // triangle number, so other objects are asked with -1. Returning the current closest fraction
    // rejects a hit and leaves the search as it was.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const PhysicsObject* p = PhysicsObject::Of(r.m_hitCollisionObject);
        int child =
            p && p->IsBody() && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = p ? p->ColliderAt(child) : nullptr;
        if (!c || c->IsTrigger() || !physics.MayCollide(self, *c)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // Surfaces we are moving away from or along do not stop us.
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        // Set only for accepted hits, so it stays paired with the closest fraction the base class
        // keeps.
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }
    const CharacterController& self;
    const btCollisionObject* own;
    PhysicsWorld& physics;
    btVector3 dir;
    const std::vector<const btCollisionObject*>& passable;
    Collider* collider = nullptr;
};

// Finds the deepest overlap to push the capsule out of. Other capsules are never pushed out of:
// each one's own moves decide where it stands, so two that overlap (put on one spot, or one
// shown where its owner stood a moment ago) are noted instead and do not block each other.
struct PenetrationProbe : btCollisionWorld::ContactResultCallback {
    PenetrationProbe(const CharacterController& self, const btCollisionObject* own,
                     PhysicsWorld& physics, std::uint64_t staticsSince,
                     std::vector<const btCollisionObject*>& overlapping)
        : self(self),
          own(own),
          physics(physics),
          staticsSince(staticsSince),
          overlapping(overlapping) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsObject* p = PhysicsObject::Of(object);
        if (object == own || !p || p->IsTrigger()) return false;
        // Static colliders that stood still since the capsule last moved cannot be inside it.
        return p->kind != PhysicsObject::Kind::Static || p->movedStep >= staticsSince;
    }
    // The library may list the capsule as either object of the pair, so the other side is picked
    // by comparison and the normal turned to match. Overlap shows as a negative distance: -0.03 is
    // a depth of 0.03, while mere touching is ignored.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        bool ownFirst = w0->getCollisionObject() == own;
        const btCollisionObject* other =
            ownFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        const PhysicsObject* p = PhysicsObject::Of(other);
        Collider* c = p ? p->ColliderAt(ownFirst ? i1 : i0) : nullptr;
        if (!c || c->IsTrigger() || !physics.MayCollide(self, *c)) return 0;
        float depth = -static_cast<float>(cp.getDistance());
        if (depth <= 1e-4f) return 0;
        if (c->IsController()) {
            // One pair can report several contact points, so the object is added only once.
            if (!Contains(overlapping, other)) overlapping.push_back(other);
            return 0;
        }
        // The normal points from the second object towards the first.
        Vec3 n = FromBt(ownFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        // Only the deepest contact sets the push. Summing them would push too far where several
        // contacts share one surface; the others get their turn in the caller's next pass.
        if (depth > deepest) {
            deepest = depth;
            push = n * depth;
        }
        return 0;
    }
    const CharacterController& self;
    const btCollisionObject* own;
    PhysicsWorld& physics;
    // Zero admits every static collider, since the unsigned comparison then always holds.
    std::uint64_t staticsSince;
    std::vector<const btCollisionObject*>& overlapping;
    float deepest = 0;
    Vec3 push;
};

Vec3 Horizontal(const Vec3& v) {
    return {v.x, 0, v.z};
}
}  // namespace

// ---- shape ----------------------------------------------------------------------------------

void CharacterController::SetRadius(float radius) {
    // An equal value returns early, so the volume is not rebuilt for nothing.
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    ShapeChanged();
}

// The library's capsule stands along y and takes the length without caps, hence axis 1 and the
// cylinder length. The centre offset is left out, as the base class requires.
std::unique_ptr<btCollisionShape> CharacterController::CreateShape(const Vec3& scale) const {
    float r, cylinder;
    CapsuleCollider::ScaledCapsule(radius_, height_, 1, scale, r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

// Measures from the nearest point on the capsule's core segment. With radius 0.5 and cylinder 1,
// the local point (0.3, 0.8, 0) clamps to y = 0.5, leaving a squared distance of 0.18, below 0.25,
// so it is inside. A point exactly on the surface is outside.
bool CharacterController::ContainsPoint(const Vec3& point) const {
    Dimensions d = Measure();
    Vec3 local = point - (GetTransform().Position() + d.centreOffset);
    float y = std::clamp(local.y, -d.cylinder * 0.5f, d.cylinder * 0.5f);
    return (local - Vec3(0, y, 0)).SqrMagnitude() < d.radius * d.radius;
}

CharacterController::Dimensions CharacterController::Measure() const {
    const Transform& t = GetTransform();
    Vec3 scale = t.LossyScale();
    Dimensions d;
    CapsuleCollider::ScaledCapsule(radius_, height_, 1, scale, d.radius, d.cylinder);
    d.halfHeight = d.cylinder * 0.5f + d.radius;
    // The step offset follows the vertical scale alone, while the skin follows the largest axis.
    // Absolute values keep mirrored objects from getting negative sizes.
    float vertical = std::fabs(scale.y);
    float largest = std::max({std::fabs(scale.x), vertical, std::fabs(scale.z)});
    d.stepOffset = std::max(0.0f, stepOffset_) * vertical;
    d.skin = std::max(0.0f, skinWidth_) * largest;
    // The capsule keeps this far from what it touches so the next sweep starts clear of it.
    d.gap = std::clamp(d.radius * 0.02f, 0.0005f, 0.01f);
    // The offset turns with the object even though the capsule itself stays upright.
    d.centreOffset = t.Rotation() * ScaledCenter(scale);
    return d;
}

// For a unit normal, y is the cosine of the slope's angle: a 45 degree limit needs y of about
// 0.707. The small tolerance keeps a slope exactly at the limit walkable despite rounding.
bool CharacterController::Walkable(const Vec3& normal) const {
    return normal.y >= std::cos(std::clamp(slopeLimit_, 0.0f, 90.0f) * Math::Deg2Rad) - 1e-4f;
}

// ---- sweeps ---------------------------------------------------------------------------------

CharacterController::SweepHit CharacterController::Sweep(const Dimensions&, const Vec3& from,
                                                         const Vec3& delta) const {
    // An empty result means a free path, but also a delta too short to have a direction, or no
    // simulation object.
    SweepHit result;
    float length = delta.Magnitude();
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (length < 1e-7f || !physics || !Object()) return result;
    btVector3 a = ToBt(from), b = ToBt(from + delta);
    ControllerSweep cb(a, b, *this, Object()->native.get(), *physics, ToBt(delta / length),
                       overlapping_);
    // Identity rotation at both ends keeps the capsule upright however the object is turned.
    btTransform start(btQuaternion::getIdentity(), a), end(btQuaternion::getIdentity(), b);
    // The sweep uses the simulation's own shape, so transforms must be synced first for it to
    // match the current scale.
    auto* shape = static_cast<btConvexShape*>(Object()->shape.get());
    physics->Native().convexSweepTest(shape, start, end, cb);
    if (!cb.hasHit()) return result;
    result.hit = true;
    result.distance = static_cast<float>(cb.m_closestHitFraction) * length;
    result.normal = FromBt(cb.m_hitNormalWorld).Normalized();
    result.point = FromBt(cb.m_hitPointWorld);
    result.collider = cb.collider;
    return result;
}

Vec3 CharacterController::Depenetrate(const Dimensions& d, const Vec3& centre,
                                      std::uint64_t staticsMovedSince) {
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    PhysicsObject* o = Object();
    if (!physics || !o) return centre;
    Vec3 p = centre;
    btRigidBody& native = *o->native;
    // Cleared once, outside the loop, so capsules noted in any pass stay passable for the whole
    // move.
    overlapping_.clear();
    for (int i = 0; i < 3; ++i) {
        // The contact test uses the object's own pose, so each trial position has to be written to
        // it first.
        native.setWorldTransform(ToBt(p, Quat::Identity()));
        PenetrationProbe probe(*this, &native, *physics, staticsMovedSince, overlapping_);
        physics->Native().contactTest(&native, probe);
        if (probe.deepest <= 0) break;
        // Moves out by the depth plus the gap: 0.03 deep with a gap of 0.01 shifts 0.04. The
        // position after a third push is not tested again.
        p += probe.push + probe.push.Normalized() * d.gap;
    }
    return p;
}

Vec3 CharacterController::SurfaceNormalBelow(const Vec3& point, const Vec3& centre,
                                             const Vec3& fallback) const {
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (!physics) return fallback;
    // A capsule resting on an edge reports the edge's rounded normal; the surface just past the
    // edge (away from the capsule's axis) tells whether it is a step to stand on or a slope.
    Vec3 away = Horizontal(point - centre);
    Vec3 probe = point + (away.SqrMagnitude() > 1e-12f ? away.Normalized() * 0.01f : Vec3());
    Vec3 start = probe + Vec3::Up() * 0.05f;
    btCollisionWorld::ClosestRayResultCallback cb(ToBt(start), ToBt(probe - Vec3::Up() * 0.05f));
    cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    CastRay(physics->Native(), cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    // Without a solid object other than this capsule under the probe, the caller's normal stands.
    if (!cb.hasHit() || cb.m_collisionObject == Object()->native.get()) return fallback;
    const PhysicsObject* p = PhysicsObject::Of(cb.m_collisionObject);
    if (!p || p->IsTrigger()) return fallback;
    return FromBt(cb.m_hitNormalWorld).Normalized();
}

// ---- moving ---------------------------------------------------------------------------------

bool CharacterController::TryMove(const Dimensions& d, Vec3& centre, const Vec3& motion,
                                  bool allowStep, int& flags,
                                  std::vector<ControllerColliderHit>& hits) {
    // The length recorded is what that phase was asked to cover, not the distance travelled.
    auto note = [&](const SweepHit& h, const Vec3& dir, float length) {
        if (!h.collider) return;
        ControllerColliderHit hit;
        hit.controller = this;
        hit.collider = h.collider;
        hit.entity = &h.collider->GetEntity();
        hit.rigidbody = h.collider->AttachedRigidbody();
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = dir;
        hit.moveLength = length;
        hits.push_back(hit);
    };
    // On a false return the centre is untouched, but flags and hits may already hold entries, so
    // the caller must reset them before trying again.
    const Vec3 horizontal = Horizontal(motion);
    const float vertical = motion.y;
    const float footStart = centre.y - d.halfHeight;
    Vec3 p = centre;

    // Up: the step height (when walking) and any upward motion, stopped by ceilings.
    float stepUp = allowStep && horizontal.SqrMagnitude() > 1e-12f ? d.stepOffset : 0.0f;
    float up = stepUp + std::max(vertical, 0.0f);
    if (up > 0) {
        SweepHit h = Sweep(d, p, Vec3(0, up, 0));
        float advance = h.hit ? std::max(0.0f, h.distance - d.gap) : up;
        p.y += advance;
        if (h.hit) {
            // A ceiling met only by the step lift is reported as a hit but does not raise the
            // Above flag.
            if (vertical > 0) flags |= CollisionFlags::Above;
            note(h, Vec3::Up(), up);
        }
    }
    // Only the step's share is undone later: with a step of 0.3 and upward motion of 0.1, a free
    // rise of 0.4 gives 0.3 here.
    const float risen = std::min(p.y - centre.y, stepUp);

    // Across: slide along what is in the way.
    Vec3 remaining = horizontal;
    for (int i = 0; i < kSlideIterations && remaining.SqrMagnitude() > 1e-12f; ++i) {
        float length = remaining.Magnitude();
        Vec3 dir = remaining / length;
        SweepHit h = Sweep(d, p, remaining);
        if (!h.hit) {
            p += remaining;
            break;
        }
        float advance = std::max(0.0f, h.distance - d.gap);
        p += dir * advance;
        note(h, dir, length);
        remaining = dir * (length - advance);
        // A walkable contact within step height is climbed along its real normal. Anything else
        // acts as a wall with a flattened normal, so sliding along a steep slope cannot lift the
        // capsule.
        bool climbable = Walkable(h.normal) && h.point.y - footStart <= d.stepOffset + d.gap;
        Vec3 plane = climbable ? h.normal : Horizontal(h.normal).Normalized();
        if (plane.SqrMagnitude() < 0.5f) plane = h.normal;
        if (!climbable) flags |= CollisionFlags::Sides;
        // Removes the part running into the plane: (0.4, 0, 0) against (-0.6, 0, 0.8) leaves
        // (0.256, 0, 0.192).
        remaining -= plane * Vec3::Dot(remaining, plane);
        // Never slide back against the wanted direction.
        if (Vec3::Dot(remaining, horizontal) <= 0) break;
    }

    // Down: undo the step and apply any downward motion, landing on what is below.
    float down = risen + std::max(-vertical, 0.0f);
    if (vertical < 0 || risen > 0) {
        // Reaching a skin width further finds ground just out of reach: with down 0.3, skin 0.08
        // and gap 0.01, a hit at 0.35 lowers the capsule by 0.34 and keeps it on the ground.
        SweepHit h = Sweep(d, p, Vec3(0, -(down + d.skin), 0));
        if (h.hit && h.distance <= down + d.skin) {
            Vec3 ground = h.normal;
            if (!Walkable(ground)) ground = SurfaceNormalBelow(h.point, p, ground);
            // A step onto a slope too steep, or onto an edge higher than the step offset
            // (the round bottom rolls over edges), does not count: walk without stepping.
            if (risen > 0 && (!Walkable(ground) || h.point.y - footStart > d.stepOffset + d.gap))
                return false;
            float advance = std::max(0.0f, h.distance - d.gap);
            p.y -= advance;
            note(h, Vec3::Down(), down);
            if (Walkable(ground)) {
                flags |= CollisionFlags::Below;
            } else {
                // Too steep to stand on: slide down it with what is left of the fall.
                flags |= CollisionFlags::Sides;
                Vec3 slide = Vec3(0, -(down - advance), 0);
                slide -= h.normal * Vec3::Dot(slide, h.normal);
                SweepHit s = Sweep(d, p, slide);
                float len = slide.Magnitude();
                if (len > 1e-7f)
                    p += slide * ((s.hit ? std::max(0.0f, s.distance - d.gap) : len) / len);
            }
        } else {
            // With nothing below, only the requested descent applies; the skin is for probing.
            p.y -= down;
        }
    }
    centre = p;
    return true;
}

int CharacterController::Move(const Vec3& motion) {
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (!Object() || !physics) return CollisionFlags::None;
    float dt = Time::DeltaTime();
    Transform& t = GetTransform();
    const Vec3 startPosition = t.Position();
    // Too small a motion keeps the previous flags, so a standing character stays grounded.
    if (motion.Magnitude() < minMoveDistance_) {
        velocity_ = Vec3::Zero();
        return flags_;
    }
    physics->SyncTransforms();
    if (!Object()) return CollisionFlags::None;
    Dimensions d = Measure();
    // Sweeps never end inside static geometry: unless the capsule was put somewhere else, only
    // colliders that moved since can be in it.
    bool placed = !settled_ || !(startPosition == settledAt_);
    Vec3 centre = Depenetrate(d, startPosition + d.centreOffset, placed ? 0 : settledStamp_);

    int flags = CollisionFlags::None;
    // Taken rather than used in place: a hit callback may move this controller again.
    std::vector<ControllerColliderHit> hits = std::move(hitBuffer_);
    hits.clear();
    // A copy, so that a second attempt starts from the same pushed-out centre.
    Vec3 moved = centre;
    if (!TryMove(d, moved, motion, true, flags, hits)) {
        // The step led onto ground too steep to stand on: walk without stepping instead.
        flags = CollisionFlags::None;
        hits.clear();
        moved = centre;
        // The result can be ignored: without a step nothing is risen, and the only false return
        // needs a rise.
        TryMove(d, moved, motion, false, flags, hits);
    }
    Vec3 finalPosition = moved - d.centreOffset;
    std::uint64_t changesBefore = GetWorld().TransformChanges();
    t.SetPosition(finalPosition);
    physics->ControllerMoved(*this, changesBefore);
    // Read back because the next move compares positions exactly, and a parent's transform may
    // round the value that was set.
    settledAt_ = t.Position();
    settled_ = true;
    settledStamp_ = physics->MoveStamp();
    // Flags and velocity are stored before the callbacks, so listeners see the state of this move.
    flags_ = flags;
    velocity_ = dt > 0 ? (finalPosition - startPosition) / dt : Vec3::Zero();

    if (hits.empty()) {
        hitBuffer_ = std::move(hits);
    } else {
        // Collected up front as references, because a callback may change the component list or
        // destroy a listener or the collider; both are checked again before each call.
        std::vector<Ref<Component>> listeners;
        for (auto& c : GetEntity().Components())
            if (dynamic_cast<IControllerHitListener*>(c.get())) listeners.emplace_back(c.get());
        for (const ControllerColliderHit& hit : hits) {
            Ref<Collider> other(hit.collider);
            for (auto& ref : listeners) {
                Component* c = ref.Get();
                if (!c || !other || !c->IsActiveAndEnabled()) continue;
                dynamic_cast<IControllerHitListener*>(c)->OnControllerColliderHit(hit);
            }
        }
        hitBuffer_ = std::move(hits);
    }
    // If a callback moved this controller again, this returns the flags of that later move.
    return flags_;
}

bool CharacterController::SimpleMove(const Vec3& velocity) {
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    float dt = Time::DeltaTime();
    float gravity = physics ? physics->Gravity().y : -9.81f;
    // On the ground the fall speed restarts at one frame of gravity, which presses the capsule
    // down so the next move finds the ground again. In the air it adds up: at -9.81 and 0.02 s,
    // -0.1962, then -0.3924.
    fallSpeed_ = IsGrounded() ? gravity * dt : fallSpeed_ + gravity * dt;
    Move(Vec3(velocity.x * dt, fallSpeed_ * dt, velocity.z * dt));
    return IsGrounded();
}

}  // namespace engine
