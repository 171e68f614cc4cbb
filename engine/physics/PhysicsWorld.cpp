/*
 * Runs a Bullet simulation for one World and keeps its collision objects matched to the components
 * registered with it. A solid collider under a body becomes a child of that body's compound shape;
 * triggers, controllers and colliders without a body get an object of their own. OnFixedStep
 * pushes moved transforms in, simulates, writes results back and then delivers contact callbacks.
 * The methods share one Impl that is built on first use, and a change to layers, ignored pairs or
 * a lone shape is followed by Refilter so that existing pairs are formed anew.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
RegisterWorldSystem<PhysicsWorld> physicsWorldRegistration(100);

// Components and queries ask for their world's physics all the time; the system table hashes
// a type name per lookup. The last answer is kept per thread until any physics world goes.
std::atomic<std::uint64_t> physicsWorldsDestroyed{0};
struct LastLookup {
    World* world = nullptr;
    PhysicsWorld* physics = nullptr;
    // Starts at a count that is not reached in practice, so a new thread's first lookup goes to
    // the system table.
    std::uint64_t destroyed = ~0ull;
};
thread_local LastLookup lastLookup;
}  // namespace

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() {
    // Makes the cached lookups of all threads mismatch, so a later World at the same address is
    // not answered with a dead pointer.
    physicsWorldsDestroyed.fetch_add(1, std::memory_order_relaxed);
}

// Const because plain getters may be the first to need the Impl; the casts let them create it.
PhysicsWorld::Impl& PhysicsWorld::Get() const {
    // Built on first use: the world is not known while systems are being constructed.
    if (!impl_)
        const_cast<PhysicsWorld*>(this)->impl_ =
            std::make_unique<Impl>(*const_cast<PhysicsWorld*>(this));
    return *impl_;
}

PhysicsWorld* PhysicsWorld::Of(World& world) {
    // Read before the lookup and stored with its answer: if a physics world goes in between, the
    // entry is already stale and the next call looks again.
    std::uint64_t destroyed = physicsWorldsDestroyed.load(std::memory_order_relaxed);
    if (lastLookup.world == &world && lastLookup.destroyed == destroyed) return lastLookup.physics;
    PhysicsWorld* physics = world.System<PhysicsWorld>();
    lastLookup = {&world, physics, destroyed};
    return physics;
}

PhysicsWorld* PhysicsWorld::Current() {
    World* w = World::Current();
    return w ? Of(*w) : nullptr;
}

Vec3 PhysicsWorld::Gravity() const {
    return Get().settings.gravity;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    Impl& d = Get();
    d.settings.gravity = gravity;
    // Bullet passes a new world gravity on to active bodies alone, so the loop below applies the
    // settings again to every body, sleeping ones included.
    d.dynamics->setGravity(ToBt(gravity));
    for (auto& o : d.objects)
        if (o->IsBody()) d.ApplyBodySettings(*o);
}

bool PhysicsWorld::QueriesHitTriggers() const {
    return Get().settings.queriesHitTriggers;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    Get().settings.queriesHitTriggers = hit;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    Impl& d = Get();
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error(Format("IgnoreLayerCollision: layers {0} and {1} must be within 0..31", a, b));
        return;
    }
    // Collides is the opposite of ignore. With ignore true and a pair that already does not
    // collide, false == false returns before any object is touched.
    if (d.settings.matrix.Collides(a, b) == !ignore) return;
    d.settings.matrix.SetCollides(a, b, !ignore);
    for (auto& o : d.objects) {
        d.UpdateLayers(*o);
        // For layers 3 and 5 the mask is 8 | 32 = 40; objects with neither bit keep their pairs
        // untouched.
        if (o->layerBits & ((1u << a) | (1u << b))) d.Refilter(*o);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return !Get().settings.matrix.Collides(a, b);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    Impl& d = Get();
    std::uint64_t key = Impl::PairKey(a.Sequence(), b.Sequence());
    if (ignore) {
        // ignoreCount holds how many ignored pairs a collider is in. Ignoring a pair twice must
        // not count it twice, so a key already in the set ends the call.
        if (!d.ignoredPairs.insert(key).second) return;
        ++d.ignoreCount[a.Sequence()];
        ++d.ignoreCount[b.Sequence()];
    } else {
        // Likewise a pair that was not ignored must not lower the counts.
        if (!d.ignoredPairs.erase(key)) return;
        --d.ignoreCount[a.Sequence()];
        --d.ignoreCount[b.Sequence()];
    }
    for (Collider* c : {&a, &b}) {
        // A collider outside the simulation has no pairs to re-form. Its key is stored by sequence
        // number, so it needs no object.
        if (!c->object_) continue;
        d.UpdateLayers(*c->object_);
        d.Refilter(*c->object_);
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return Get().IsIgnored(a, b);
}

bool PhysicsWorld::MayCollide(const Collider& a, const Collider& b) const {
    return Get().Allowed(a, b);
}

std::uint64_t PhysicsWorld::MoveStamp() const {
    return Get().NextStep();
}

float PhysicsWorld::FixedStep() const {
    return Get().Step();
}

void PhysicsWorld::SyncTransforms() {
    Get().Sync();
}

std::vector<Collider*> PhysicsWorld::Colliders() const {
    std::vector<Collider*> out;
    // A lone object names its one collider in `collider`, a body lists its own in `children`; both
    // are gathered before sorting.
    for (auto& o : Get().objects) {
        if (o->collider) out.push_back(o->collider);
        for (Collider* c : o->children) out.push_back(c);
    }
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->Sequence() < b->Sequence(); });
    return out;
}

int PhysicsWorld::ObjectCount() const {
    // Reads impl_ directly, so that asking for the count does not build the simulation.
    return impl_ ? static_cast<int>(impl_->objects.size()) : 0;
}

btDiscreteDynamicsWorld& PhysicsWorld::Native() {
    return *Get().dynamics;
}

void PhysicsWorld::AddStepListener(IPhysicsStepListener* listener) {
    auto& list = Get().stepListeners;
    if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void PhysicsWorld::RemoveStepListener(IPhysicsStepListener* listener) {
    // Without an Impl no listener was ever added, and a removal should not create one.
    if (!impl_) return;
    auto& list = impl_->stepListeners;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

std::unique_ptr<btCollisionShape> PhysicsWorld::ScaledTriangleMesh(
    const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& scale) {
    auto data = Get().MeshData(mesh);
    // The scaled shape keeps a plain pointer to the shared triangle shape, which must therefore
    // outlive the shape returned here.
    return std::make_unique<btScaledBvhTriangleMeshShape>(data->shape.get(), ToBt(scale));
}

// ---- colliders and bodies -------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    // A set object_ means the collider is already in, which makes a repeated call harmless.
    if (c.object_ || !IsLive(c)) return;
    Impl& d = Get();
    Rigidbody* body = c.IsController() ? nullptr : d.FindBody(c);
    c.attachedBody_ = body;
    // A trigger under a body is not merged into it: it gets its own object and just remembers the
    // body. If no object could be made, the attachment is undone.
    bool added = body && !c.IsTrigger() ? d.AddChild(*body->object_, c) : d.CreateLone(c);
    if (!added) c.attachedBody_ = nullptr;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (!c.object_) return;
    Impl& d = Get();
    d.Detach(c);
    c.attachedBody_ = nullptr;
    d.contacts.ColliderRemoved(c);
}

void PhysicsWorld::ReattachCollider(Collider& c) {
    Impl& d = Get();
    if (!c.object_ || c.IsController()) return;
    Rigidbody* body = d.FindBody(c);
    if (c.IsTrigger()) {
        // A trigger keeps its object whatever body it belongs to, so a new body changes only who
        // it follows and how it is filtered.
        if (body == c.attachedBody_) return;
        c.attachedBody_ = body;
        c.object_->follows = body;
        d.Refilter(*c.object_);
        return;
    }
    bool inBody = c.object_->IsBody();
    // Nothing to move when the collider is already in the right body, or stands alone with no body
    // to join.
    if ((inBody && c.object_->body == body) || (!inBody && !body)) return;
    // Moves between objects keep the collider's contacts: no enter or exit callbacks.
    d.Detach(c);
    c.attachedBody_ = body;
    bool added = body ? d.AddChild(*body->object_, c) : d.CreateLone(c);
    // The move failed and the collider has no object now, so the contacts kept across Detach have
    // to be dropped after all.
    if (!added) {
        c.attachedBody_ = nullptr;
        d.contacts.ColliderRemoved(c);
    }
}

void PhysicsWorld::RebuildShape(Collider& c) {
    Impl& d = Get();
    PhysicsObject* o = c.object_;
    if (!o) return;
    if (o->IsBody()) {
        PhysicsObject& b = *o;
        // A child of a compound is replaced by taking it out and adding it again. If that fails,
        // the collider loses its body and its contacts.
        d.RemoveChild(b, c);
        if (!d.AddChild(b, c)) {
            c.attachedBody_ = nullptr;
            d.contacts.ColliderRemoved(c);
        }
        return;
    }
    Vec3 scale = c.GetTransform().LossyScale();
    auto shape = c.CreateShape(scale);
    // When no new shape can be made, the old one stays in use.
    if (!shape) return;
    // The native object must point at the new shape before the next line frees the old one.
    o->native->setCollisionShape(shape.get());
    o->shape = std::move(shape);
    c.builtScale_ = scale;
    o->native->setWorldTransform(ShapePose(c, scale));
    // The interpolation pose follows as well, so the jump to the new pose is not taken for motion.
    o->native->setInterpolationWorldTransform(o->native->getWorldTransform());
    o->movedStep = d.NextStep();
    // Pairs keep an algorithm per pair of volume kinds; re-forming them picks the right one.
    d.Refilter(*o);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.object_ || !IsLive(body)) return;
    Impl& d = Get();
    PhysicsObject& o = d.NewObject(PhysicsObject::Kind::Body);
    o.body = &body;
    o.transform = &body.GetTransform();
    o.compound = std::make_unique<btCompoundShape>();
    o.placeholder = std::make_unique<btEmptyShape>();
    // Keeps the compound from being empty while the body has no colliders.
    o.compound->addChildShape(btTransform::getIdentity(), o.placeholder.get());
    // Mass 0 is just a starting value; ApplyBodySettings runs below, once the colliders are in.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, o.compound.get());
    o.native = std::make_unique<btRigidBody>(info);
    o.native->setUserPointer(&o);
    body.object_ = &o;
    btTransform pose = BodyPose(body);
    o.native->setWorldTransform(pose);
    o.native->setInterpolationWorldTransform(pose);
    // A body added at run time takes the colliders already on its object and below it.
    for (Collider* c : body.GetEntity().GetComponentsInChildren<Collider>()) {
        // FindBody names the body a collider belongs to, so colliders under a nested body stay
        // with that one.
        if (!c->object_ || c->IsController() || d.FindBody(*c) != &body) continue;
        if (c->IsTrigger()) {
            c->attachedBody_ = &body;
            c->object_->follows = &body;
            d.Refilter(*c->object_);
            continue;
        }
        d.Detach(*c);
        if (!d.AddChild(o, *c)) {
            c->attachedBody_ = nullptr;
            d.contacts.ColliderRemoved(*c);
        }
    }
    d.ApplyBodySettings(o);
    // Velocities kept on the component, such as those saved by RemoveBody, carry over to the new
    // native body.
    o.native->setLinearVelocity(ToBt(body.velocity_));
    o.native->setAngularVelocity(ToBt(body.angularVelocity_));
    // Inserted last, when shape, settings, pose and velocity are all in place.
    d.Insert(o);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (!body.object_) return;
    Impl& d = Get();
    // Subscribers are told while the native body still exists and is still in the simulation.
    body.nativeRemoving.Invoke(body);
    PhysicsObject& o = *body.object_;
    body.velocity_ = FromBt(o.native->getLinearVelocity());
    body.angularVelocity_ = FromBt(o.native->getAngularVelocity());
    // A copy, because the colliders are visited again after DeleteObject has ended the object that
    // holds the list.
    std::vector<Collider*> children = o.children;
    d.Withdraw(o);
    for (Collider* c : children) d.RemoveChild(o, *c);
    body.object_ = nullptr;
    d.DeleteObject(o);
    // The colliders go to an outer body or stand alone, unless they are going away too.
    for (Collider* c : children) {
        // Tells whether the collider still exists after AddCollider, so that it is not touched
        // once it is gone.
        Ref<Collider> alive(c);
        c->attachedBody_ = nullptr;
        if (IsLive(*c)) {
            AddCollider(*c);
            // A collider that found a new place keeps its contacts, as in ReattachCollider.
            if (alive && c->object_) continue;
        }
        if (alive) d.contacts.ColliderRemoved(*c);
    }
    for (size_t i = 0; i < d.objects.size(); ++i) {
        PhysicsObject& t = *d.objects[i];
        if (t.follows != &body) continue;
        // Triggers that followed this body look for another one. It is excluded by hand because
        // its component may still be found on the entity.
        t.follows = d.FindBody(*t.collider, &body);
        t.collider->attachedBody_ = t.follows;
        d.Refilter(t);
    }
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& body) {
    if (!body.object_) return;
    Impl& d = Get();
    PhysicsObject& o = *body.object_;
    bool wasDynamic = !(o.native->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT);
    d.ApplyBodySettings(o);
    // Mass or damping alone leave the pairs as they are; a switch between dynamic and kinematic
    // changes which pairs are wanted. The old flag has to be read before the settings are applied.
    if (wasDynamic != o.IsDynamic()) d.Refilter(o);
}

void PhysicsWorld::RefreshFiltering(PhysicsObject& o) {
    Impl& d = Get();
    d.UpdateLayers(o);
    d.Refilter(o);
}

void PhysicsWorld::ControllerMoved(CharacterController& controller, std::uint64_t changesBefore) {
    PhysicsObject* o = controller.object_;
    if (!o) return;
    Impl& d = Get();
    d.PlaceLone(*o);
    // The simulation already has the new pose, so the mark is cleared to keep the next sync from
    // placing the capsule again.
    controller.GetTransform().ClearChanged();
    // All was in sync before the capsule moved and nothing rides on it: all still is.
    if (d.syncedChanges == changesBefore && controller.GetTransform().ChildCount() == 0)
        d.syncedChanges = d.world.TransformChanges();
}

// ---- stepping -------------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(double step) {
    Impl& d = Get();
    float dt = static_cast<float>(step);
    d.Sync();
    // A listener may take others (or itself) out while it runs.
    auto still = [&d](IPhysicsStepListener* l) {
        return std::find(d.stepListeners.begin(), d.stepListeners.end(), l) !=
               d.stepListeners.end();
    };
    // Walking a copy keeps the loop valid while the list changes. A listener added during this
    // pass is first called after the step, when the copy is renewed.
    std::vector<IPhysicsStepListener*> listeners = d.stepListeners;
    for (auto* l : listeners)
        if (still(l)) l->BeforePhysicsStep(dt);
    d.ApplyMoveTargets(dt);
    // From here on moves get a later stamp: with stepCount going from 7 to 8, NextStep goes from 8
    // to 9.
    ++d.stepCount;
    for (auto& o : d.objects) {
        if (!o->IsBody()) continue;
        // Velocity and position are noted now because the simulation overwrites them.
        o->stepVelocity = o->native->getLinearVelocity();
        o->stepStart = o->native->getWorldTransform().getOrigin();
    }
    // With 0 substeps Bullet advances by exactly dt in one go instead of cutting time into its own
    // fixed steps.
    d.dynamics->stepSimulation(dt, 0);
    d.SweepContinuous();
    d.WriteBack();
    listeners = d.stepListeners;
    for (auto* l : listeners)
        if (still(l)) l->AfterPhysicsStep(dt);
    d.contacts.Scan(*d.dispatcher, d.stepCount);
    // Callbacks run last, after poses are written back, so handlers see the finished step and do
    // not change objects in the middle of it.
    d.contacts.Deliver();
}

}  // namespace engine
