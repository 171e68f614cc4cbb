// The simulation behind PhysicsWorld: its objects, filtering, transform sync and write-back.
#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/debug/DebugDraw.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// The pair cache asks this filter as two bounding boxes start to overlap, in place of Bullet's own
// group and mask test. The answer shapes the stored pair, so a later change of layers takes effect
// through Refilter.
struct OverlapFilter : btOverlapFilterCallback {
    explicit OverlapFilter(PhysicsWorld::Impl& impl) : impl(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = PhysicsObject::Of(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = PhysicsObject::Of(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return false;
        return impl.NeedBroadphase(*a, *b);
    }
    PhysicsWorld::Impl& impl;
};

// Objects that neither moved nor woke since the last step keep the contacts they had, so a
// pickup resting on the map is not tested against it again every step.
bool Quiet(const PhysicsObject& o, std::uint64_t step) {
    // A dynamic body drifts without a stamp, so its sleep state decides. Other kinds go by
    // movedStep: a stamp equal to the running step, or later, still counts as moved.
    if (o.IsDynamic()) return o.native->getActivationState() == ISLAND_SLEEPING;
    return o.movedStep < step;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    // The cast holds because Impl's constructor installs this callback on a SimulationDispatcher.
    auto& impl = static_cast<SimulationDispatcher&>(dispatcher).impl;
    // A pair without an algorithm has not been through the narrow phase yet, so it goes to the
    // default callback even when both sides are quiet; otherwise two resting objects would never
    // get their first contacts.
    if (pair.m_algorithm) {
        auto* a =
            PhysicsObject::Of(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        auto* b =
            PhysicsObject::Of(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        if (a && b && Quiet(*a, impl.stepCount) && Quiet(*b, impl.stepCount)) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// The centre offset turns with the object even for a controller, whose capsule itself stays
// upright. At position (0, 5, 0) with a scaled centre of (0, 1, 0), half a turn about Z puts the
// shape at (0, 4, 0).
btTransform ShapePose(const Collider& c, const Vec3& scale) {
    const Transform& t = c.GetTransform();
    Quat rotation = t.Rotation();
    Vec3 centre = t.Position() + rotation * c.ScaledCenter(scale);
    // A character capsule stands upright whatever its object's rotation.
    return ToBt(centre, c.IsController() ? Quat::Identity() : rotation);
}

// Bullet places a body by its centre of mass, not by its object's origin, so the offset is added
// here and taken off again in WriteBack. The two must stay exact inverses, or bodies creep.
btTransform BodyPose(const Rigidbody& body) {
    const Transform& t = body.GetTransform();
    Quat rotation = t.Rotation();
    return ToBt(t.Position() + rotation * body.CenterOfMass(), rotation);
}

namespace {

// Tolerant on purpose, so that rounding does not count as a move and wake sleeping bodies. The dot
// product is taken absolute because q and -q are the same rotation; the limit corresponds to a
// turn of about 0.16 degrees.
bool SamePose(const btTransform& a, const btTransform& b) {
    constexpr float kPosition = 1e-5f, kRotation = 1e-6f;
    if ((a.getOrigin() - b.getOrigin()).length2() > kPosition * kPosition) return false;
    btScalar d = std::fabs(a.getRotation().dot(b.getRotation()));
    return d > 1.0f - kRotation;
}

// Compares a squared length, so scales less than 1e-5 apart count as equal and the shape is not
// rebuilt.
bool SameScale(const Vec3& a, const Vec3& b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}

// Clamped so that the shift in UpdateLayers stays within 32 bits: layer -1 counts as 0 and layer
// 40 as 31.
int LayerOf(const Collider& c) {
    return std::clamp(c.GetEntity().Layer(), 0, 31);
}

// Bullet flags a body of zero mass as static, so that flag is taken off as kinematic goes on.
// Deactivation is disabled because a sleeping kinematic body would not carry its motion to what it
// touches.
void MakeKinematic(btRigidBody& native) {
    native.setCollisionFlags((native.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    native.setActivationState(DISABLE_DEACTIVATION);
}
}  // namespace

// Beyond the component's own state, the walk up the parents catches an ancestor that is already
// marked for destruction while its children still report themselves active.
bool IsLive(const Component& c) {
    if (!c.IsEnabled() || c.IsDestroyRequested()) return false;
    const Entity& e = c.GetEntity();
    if (e.IsPrototype() || !e.ActiveInHierarchy()) return false;
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        const Entity& x = t->GetEntity();
        if (!x.ActiveSelf() || x.IsDestroyRequested()) return false;
    }
    return true;
}

// Bullet calls this inside each step, before the solver runs, so contact points removed by
// FilterContacts produce no impulse.
void SimulationWorld::performDiscreteCollisionDetection() {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    impl_.FilterContacts();
}

namespace {
// Hands the simulation's wireframes to the debug lines.
class OutlineDrawer : public btIDebugDraw {
public:
    explicit OutlineDrawer(DebugDraw& lines) : lines_(lines) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        lines_.AddLine(FromBt(from), FromBt(to), Color(color.x(), color.y(), color.z()));
    }
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int,
                          const btVector3& color) override {
        // Contacts appear as a line of 0.2 units along the normal; the distance and lifetime
        // arguments are ignored.
        drawLine(point, point + normal * 0.2f, color);
    }
    void reportErrorWarning(const char* text) override { Log::Warning(text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    DebugDraw& lines_;
    // debugDrawWorld reads this mode; with wireframe alone, shapes are outlined but contact points
    // are not drawn.
    int mode_ = DBG_DrawWireframe;
};
}  // namespace

// Bullet keeps raw pointers to the configuration, dispatcher, broadphase, solver and filter, so
// they must outlive the dynamics world. The filter is in place before the first object can form a
// pair.
PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o), world(o.GetWorld()) {
    settings = PhysicsSettings::Load(world.ContentDir() + "/physics.json");
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<SimulationDispatcher>(config.get(), *this);
    dispatcher->setNearCallback(&NearCallback);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<SimulationWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                 config.get(), *this);
    filter = std::make_unique<OverlapFilter>(*this);
    dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
    dynamics->setGravity(ToBt(settings.gravity));
    if (DebugDraw* lines = DebugDraw::Of(world)) {
        lines->collecting.Add([this](DebugDraw& d) {
            if (!d.showColliders) return;
            // Without this the outlines would show poses from the last sync rather than the
            // current transforms.
            Sync();
            OutlineDrawer drawer(d);
            dynamics->setDebugDrawer(&drawer);
            dynamics->debugDrawWorld();
            // The drawer lives on the stack, so the world must let go of it before this callback
            // returns.
            dynamics->setDebugDrawer(nullptr);
        });
    }
}

// Bodies leave the dynamics world before their memory goes, and the raw object_ pointers held by
// colliders and rigid bodies are cleared so that none dangles.
PhysicsWorld::Impl::~Impl() {
    for (auto& o : objects) {
        if (o->inWorld) dynamics->removeRigidBody(o->native.get());
        if (o->collider) o->collider->object_ = nullptr;
        for (Collider* c : o->children) c->object_ = nullptr;
        if (o->body) o->body->object_ = nullptr;
    }
    objects.clear();
}

float PhysicsWorld::Impl::Step() const {
    return static_cast<float>(world.GetTime().fixedDeltaTime);
}

// The object starts outside the world; the caller fills in its shape, native body and transform
// and then calls Insert. Objects are held by pointer, so the returned reference survives growth of
// the list.
PhysicsObject& PhysicsWorld::Impl::NewObject(PhysicsObject::Kind kind) {
    objects.push_back(std::make_unique<PhysicsObject>());
    PhysicsObject& o = *objects.back();
    o.kind = kind;
    o.index = objects.size() - 1;
    o.movedStep = NextStep();
    return o;
}

// Constant-time removal: with five objects, deleting index 1 moves the one at index 4 there and
// corrects its index. List order is therefore not stable, and the reference passed in is dead
// afterwards.
void PhysicsWorld::Impl::DeleteObject(PhysicsObject& o) {
    Withdraw(o);
    size_t i = o.index;
    if (i != objects.size() - 1) {
        std::swap(objects[i], objects.back());
        objects[i]->index = i;
    }
    objects.pop_back();
}

void PhysicsWorld::Impl::Insert(PhysicsObject& o) {
    if (o.inWorld) return;
    // Layers must be current before the body is added, since adding it can already form pairs
    // through NeedBroadphase.
    UpdateLayers(o);
    // The broad group and mask are placeholders: OverlapFilter decides about pairs instead.
    dynamics->addRigidBody(o.native.get(), btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter);
    o.inWorld = true;
    o.movedStep = NextStep();
}

// Takes the object's pairs and contacts out of the world with it but keeps the native body, so
// Insert can put it back.
void PhysicsWorld::Impl::Withdraw(PhysicsObject& o) {
    if (!o.inWorld) return;
    dynamics->removeRigidBody(o.native.get());
    o.inWorld = false;
}

// An object outside the world needs nothing, as Insert recomputes its layers anyway. Cached
// contacts are lost here and found again by the next collision pass.
void PhysicsWorld::Impl::Refilter(PhysicsObject& o) {
    if (!o.inWorld) return;
    // Pairs are filtered when they form; taking the object out and back re-forms them now.
    Withdraw(o);
    Insert(o);
}

// A body carries the union of its children's layers: colliders on layers 3 and 5 give the bits
// 0x28. The union can let through more than each collider allows, so a mixed body sets
// filterContacts and has its points checked one by one. A body without children ends with no bits
// and pairs with nothing.
void PhysicsWorld::Impl::UpdateLayers(PhysicsObject& o) {
    std::uint32_t bits = 0, mask = 0;
    bool ignored = false;
    auto add = [&](const Collider& c) {
        int layer = LayerOf(c);
        bits |= 1u << layer;
        mask |= settings.matrix.MaskOf(layer);
        // A collider with a live ignore entry also forces the check per contact, since the broad
        // phase cannot tell the colliders of one body apart.
        if (auto it = ignoreCount.find(c.Sequence()); it != ignoreCount.end() && it->second > 0)
            ignored = true;
    };
    if (o.IsBody())
        for (Collider* c : o.children) add(*c);
    else if (o.collider)
        add(*o.collider);
    o.layerBits = bits;
    o.collidesWith = mask;
    o.filterContacts = ignored || std::popcount(bits) > 1;
}

// Builds the native object for a collider that is not a child of a simulated body. If no shape can
// be made it returns false before anything has been created.
bool PhysicsWorld::Impl::CreateLone(Collider& c) {
    using Kind = PhysicsObject::Kind;
    // Being a controller takes precedence over being a trigger.
    Kind kind =
        c.IsController() ? Kind::Controller : (c.IsTrigger() ? Kind::Trigger : Kind::Static);
    Vec3 scale = c.GetTransform().LossyScale();
    auto shape = c.CreateShape(scale);
    if (!shape) return false;
    PhysicsObject& o = NewObject(kind);
    o.collider = &c;
    o.transform = &c.GetTransform();
    o.shape = std::move(shape);
    o.follows = kind == Kind::Trigger ? c.attachedBody_ : nullptr;
    // Zero mass, and no motion state: poses are written to the native body directly.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, o.shape.get());
    o.native = std::make_unique<btRigidBody>(info);
    o.native->setUserPointer(&o);
    if (kind == Kind::Trigger) {
        MakeKinematic(*o.native);
        // Overlaps are still detected, but the solver does not push anything apart.
        o.native->setCollisionFlags(o.native->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else if (kind == Kind::Controller) {
        MakeKinematic(*o.native);
    }
    c.object_ = &o;
    // -1 marks a collider that has no slot in a compound.
    c.childIndex_ = -1;
    c.builtScale_ = scale;
    o.ApplyMaterial();
    // Posed before Insert, so that the first bounding box and its pairs are formed in the right
    // place.
    o.native->setWorldTransform(ShapePose(c, scale));
    // Bullet derives a kinematic object's velocity from the gap between these two transforms;
    // keeping them equal means that being placed gives it no speed.
    o.native->setInterpolationWorldTransform(o.native->getWorldTransform());
    Insert(o);
    return true;
}

void PhysicsWorld::Impl::PlaceLone(PhysicsObject& o) {
    Collider& c = *o.collider;
    Vec3 scale = c.GetTransform().LossyScale();
    if (!SameScale(scale, c.builtScale_)) {
        if (auto shape = c.CreateShape(scale)) {
            // The native body is switched to the new shape before the assignment below frees the
            // old one.
            o.native->setCollisionShape(shape.get());
            o.shape = std::move(shape);
            // Recorded only on success: after a failed rebuild the old shape stays and the next
            // move tries again.
            c.builtScale_ = scale;
            Refilter(o);
        }
    }
    btTransform pose = ShapePose(c, scale);
    o.native->setWorldTransform(pose);
    o.native->setInterpolationWorldTransform(pose);
    // The box is refreshed at once so that queries made before the next step find the object in
    // its new place.
    if (o.inWorld) dynamics->updateSingleAabb(o.native.get());
    o.movedStep = NextStep();
    if (o.kind == PhysicsObject::Kind::Static) WakeTouching(o);
}

void PhysicsWorld::Impl::WakeTouching(PhysicsObject& o) {
    // Bodies asleep on something that moves away must notice.
    const int manifolds = dispatcher->getNumManifolds();
    // Scans the contact manifolds for those with this object on either side. Forced activation
    // also restarts the body's sleep timer.
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == o.native.get()   ? m->getBody1()
                                         : m->getBody1() == o.native.get() ? m->getBody0()
                                                                           : nullptr;
        PhysicsObject* p = PhysicsObject::Of(other);
        if (p && p->IsDynamic()) p->native->activate(true);
    }
}

// Returns false with the body unchanged when no shape can be made. On success, children,
// childShapes and the compound share one index per collider, which childIndex_ records.
bool PhysicsWorld::Impl::AddChild(PhysicsObject& b, Collider& c) {
    Vec3 scale = c.GetTransform().LossyScale();
    auto shape = c.CreateShape(scale);
    if (!shape) return false;
    // An empty body holds the placeholder at slot 0; it must leave first or the compound's indices
    // would run one ahead of the lists.
    if (b.children.empty() && b.placeholder) b.compound->removeChildShapeByIndex(0);
    // The pose relative to the centre of mass: a body at (0, 2, 0) and a collider at (0, 3, 0),
    // both unrotated, give (0, 1, 0). The native transform must be up to date here, which is why
    // Sync places the body first.
    btTransform local = b.native->getWorldTransform().inverse() * ShapePose(c, scale);
    b.compound->addChildShape(local, shape.get());
    b.children.push_back(&c);
    b.childShapes.push_back(std::move(shape));
    c.object_ = &b;
    c.childIndex_ = static_cast<int>(b.children.size() - 1);
    c.attachedBody_ = b.body;
    c.builtScale_ = scale;
    UpdateChildTransforms(b);
    UpdateDirect(b);
    // Read after UpdateDirect, whose own Refilter may already have updated the layers; in that
    // case a second one is not needed.
    std::uint32_t before = b.layerBits;
    bool filtered = b.filterContacts;
    UpdateLayers(b);
    UpdateMass(b);
    b.ApplyMaterial();
    if (b.inWorld) {
        if (b.layerBits != before || b.filterContacts != filtered)
            Refilter(b);
        else
            dynamics->updateSingleAabb(b.native.get());
    }
    b.movedStep = NextStep();
    return true;
}

// A collider that is not in the list leaves the body untouched. attachedBody_ is not cleared here;
// that is left to the caller.
void PhysicsWorld::Impl::RemoveChild(PhysicsObject& b, Collider& c) {
    auto it = std::find(b.children.begin(), b.children.end(), &c);
    if (it == b.children.end()) return;
    size_t i = static_cast<size_t>(it - b.children.begin());
    // The compound swaps its last child into the gap; the lists mirror it.
    b.compound->removeChildShapeByIndex(static_cast<int>(i));
    std::swap(b.children[i], b.children.back());
    std::swap(b.childShapes[i], b.childShapes.back());
    // Kept until the body no longer simulates it directly.
    std::unique_ptr<btCollisionShape> removed = std::move(b.childShapes.back());
    b.children.pop_back();
    b.childShapes.pop_back();
    // Removing A from [A, B, C] leaves [C, B], so C's index becomes 0. When the last child was the
    // one removed, nothing has shifted.
    if (i < b.children.size()) b.children[i]->childIndex_ = static_cast<int>(i);
    // Puts the placeholder back so that a body that has one does not keep an empty compound.
    if (b.children.empty() && b.placeholder)
        b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
    c.object_ = nullptr;
    c.childIndex_ = -1;
    UpdateChildTransforms(b);
    UpdateDirect(b);
    UpdateLayers(b);
    UpdateMass(b);
    b.ApplyMaterial();
    if (b.inWorld) dynamics->updateSingleAabb(b.native.get());
    b.movedStep = NextStep();
}

// Lists the objects, other than the body's own, that carry its colliders. Two colliders on one
// object give a single entry, so Sync and WriteBack visit each transform once.
void PhysicsWorld::Impl::UpdateChildTransforms(PhysicsObject& b) {
    b.childTransforms.clear();
    for (Collider* c : b.children) {
        Transform* t = &c->GetTransform();
        if (t != b.transform && std::find(b.childTransforms.begin(), b.childTransforms.end(), t) ==
                                    b.childTransforms.end())
            b.childTransforms.push_back(t);
    }
}

void PhysicsWorld::Impl::Detach(Collider& c) {
    PhysicsObject* o = c.object_;
    if (!o) return;
    if (o->IsBody()) {
        RemoveChild(*o, c);
    } else {
        // Cleared before the object is deleted, while the collider would otherwise point at freed
        // memory.
        c.object_ = nullptr;
        DeleteObject(*o);
    }
}

void PhysicsWorld::Impl::PlaceBody(PhysicsObject& o) {
    btTransform pose = BodyPose(*o.body);
    // A transform marked as changed but left in the same pose does not wake the body or reset its
    // interpolation.
    if (SamePose(pose, o.native->getWorldTransform())) return;
    o.native->setWorldTransform(pose);
    // Both poses jump together, so this is a teleport: a kinematic body gains no speed from it,
    // unlike in ApplyMoveTargets.
    o.native->setInterpolationWorldTransform(pose);
    if (o.IsDynamic())
        o.native->activate(true);
    else
        WakeTouching(o);
    if (o.inWorld) dynamics->updateSingleAabb(o.native.get());
    o.movedStep = NextStep();
}

// Runs after PlaceBody, because the local poses are measured against the native transform. With
// force set, unchanged children are checked as well, since the body's own move or rescale can
// alter their relative pose or size.
void PhysicsWorld::Impl::UpdateBodyChildren(PhysicsObject& o, bool force) {
    bool dirty = false;
    std::vector<Collider*> rescaled;
    const btTransform inverse = o.native->getWorldTransform().inverse();
    for (size_t i = 0; i < o.children.size(); ++i) {
        Collider& c = *o.children[i];
        Transform& t = c.GetTransform();
        if (!force && !t.HasChanged()) continue;
        // Collected rather than cleared here; Sync clears the flags once all objects have seen
        // them.
        changed.push_back(&t);
        Vec3 scale = t.LossyScale();
        if (!SameScale(scale, c.builtScale_)) {
            // Rebuilding is put off until after the loop, because RemoveChild swaps the last child
            // into the gap and would upset the indices being walked.
            rescaled.push_back(&c);
            continue;
        }
        btTransform local = inverse * ShapePose(c, scale);
        if (!SamePose(local, o.compound->getChildTransform(static_cast<int>(i)))) {
            // The false argument postpones the compound's bounds, which are recalculated once
            // below for all moved children.
            o.compound->updateChildTransform(static_cast<int>(i), local, false);
            dirty = true;
        }
    }
    for (Collider* c : rescaled) {
        RemoveChild(o, *c);
        // When the new scale yields no shape, the collider stays off the body and its contacts are
        // dropped too.
        if (!AddChild(o, *c)) {
            c->attachedBody_ = nullptr;
            contacts.ColliderRemoved(*c);
        }
    }
    // Rescaled children need nothing more, as RemoveChild and AddChild have already updated mass
    // and bounds.
    if (!dirty) return;
    o.compound->recalculateLocalAabb();
    UpdateDirect(o);
    UpdateMass(o);
    if (o.inWorld) dynamics->updateSingleAabb(o.native.get());
    o.movedStep = NextStep();
}

// A single child sitting exactly on the centre of mass is simulated by its own shape, without the
// compound around it. Shifting the centre of mass by 0.1 breaks the match and brings the compound
// back.
void PhysicsWorld::Impl::UpdateDirect(PhysicsObject& o) {
    bool direct = false;
    if (o.children.size() == 1) {
        const btTransform& local = o.compound->getChildTransform(0);
        direct = SamePose(local, btTransform::getIdentity());
    }
    if (direct == o.direct) return;
    // Set before UpdateMass, which reads it to choose the shape that supplies the inertia.
    o.direct = direct;
    o.native->setCollisionShape(direct ? o.childShapes.front().get()
                                       : static_cast<btCollisionShape*>(o.compound.get()));
    UpdateMass(o);
    // Pairs keep an algorithm made for the old volume kind: form them again.
    Refilter(o);
}

void PhysicsWorld::Impl::UpdateMass(PhysicsObject& o) {
    Rigidbody& body = *o.body;
    btRigidBody& native = *o.native;
    const bool kinematic = body.IsKinematic();
    if (kinematic) {
        native.setMassProps(0, btVector3(0, 0, 0));
        MakeKinematic(native);
    } else {
        // The floor keeps a body with no mass from turning static, which is what zero means to
        // Bullet.
        float mass = std::max(body.Mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (o.children.empty()) {
            // No colliders yet: the body turns like a ball of half a unit.
            float i = 0.4f * mass * 0.25f;
            // This is 2/5 m r² with r = 0.5: a mass of 2 gives 0.2 about each axis.
            inertia.setValue(i, i, i);
        } else if (o.direct) {
            o.childShapes.front()->calculateLocalInertia(mass, inertia);
        } else {
            o.compound->calculateLocalInertia(mass, inertia);
        }
        // Both flags go, so a body that was kinematic a moment ago can move under forces again.
        native.setCollisionFlags(
            native.getCollisionFlags() &
            ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        native.setMassProps(mass, inertia);
        native.updateInertiaTensor();
        // setActivationState does not leave DISABLE_DEACTIVATION, so the state must be forced or a
        // formerly kinematic body could never sleep.
        if (native.getActivationState() == DISABLE_DEACTIVATION)
            native.forceActivationState(ACTIVE_TAG);
    }
    // Zero means no sweep; SweepContinuous skips such bodies.
    o.sweepRadius = 0;
    if (body.GetCollisionDetectionMode() == CollisionDetectionMode::Continuous && !kinematic &&
        !o.children.empty()) {
        btVector3 lo, hi;
        o.compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        float smallest = static_cast<float>(std::min({size.x(), size.y(), size.z()}));
        // 0.4 of the thinnest side keeps the sphere inside the bounds: a side of 0.2 gives a
        // radius of 0.08. Very thin shapes stop at 0.005.
        o.sweepRadius = std::max(0.005f, smallest * 0.4f);
    }
}

void PhysicsWorld::Impl::ApplyBodySettings(PhysicsObject& o) {
    Rigidbody& body = *o.body;
    btRigidBody& native = *o.native;
    // Read before UpdateMass rewrites the flags, so that the switch to kinematic can be noticed
    // below.
    const bool wasKinematic = native.getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT;
    UpdateMass(o);
    if (body.IsKinematic() && !wasKinematic) {
        // A body made kinematic stops dead where it is.
        native.setLinearVelocity(btVector3(0, 0, 0));
        native.setAngularVelocity(btVector3(0, 0, 0));
        native.clearForces();
        native.setInterpolationWorldTransform(native.getWorldTransform());
    }
    // Drag takes 1 / (1 + drag * dt) of the speed each step; the library damps by
    // (1 - damping) ^ dt, so convert at the world's fixed step.
    const float dt = Step();
    // With drag 1 and dt 0.02, one step keeps 1 / 1.02 = 0.980 of the speed. Over a second that
    // leaves about 0.372, so the damping is 0.628, and Bullet's 0.372 ^ 0.02 gives 0.980 again.
    auto damping = [dt](float drag) {
        if (drag <= 0 || dt <= 0) return 0.0f;
        float perStep = 1.0f / (1.0f + drag * dt);
        return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
    };
    native.setDamping(damping(body.Drag()), damping(body.AngularDrag()));
    if (body.UseGravity() && !body.IsKinematic()) {
        native.setFlags(native.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        native.setGravity(ToBt(settings.gravity));
    } else {
        // Zero gravity alone would not last: without the flag, adding a dynamic body to the world,
        // as Refilter does, gives it the world's gravity again.
        native.setFlags(native.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        native.setGravity(btVector3(0, 0, 0));
    }
    using namespace RigidbodyConstraints;
    int c = body.Constraints();
    // A factor of 0 blocks an axis: FreezePositionY gives (1, 0, 1).
    native.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1,
                                     c & FreezePositionZ ? 0 : 1));
    native.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1,
                                      c & FreezeRotationZ ? 0 : 1));
    // Linear and angular speed must both stay below 0.2 before the body may fall asleep.
    native.setSleepingThresholds(0.2f, 0.2f);
    // A sleeping body would not react to its new settings until something touched it.
    if (!body.IsKinematic()) native.activate(true);
}

// Finds the nearest simulated body, starting at the collider's own object and going up. Bodies
// without a physics object are passed over, and excluding lets a caller look past one particular
// body.
Rigidbody* PhysicsWorld::Impl::FindBody(const Collider& c, const Rigidbody* excluding) const {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        Rigidbody* rb = t->GetEntity().GetComponent<Rigidbody>();
        if (rb && rb != excluding && rb->object_) return rb;
    }
    return nullptr;
}

// Sorting makes the key independent of order: (5, 3) and (3, 5) both become 3 in the high half and
// 5 in the low. Keys are unique while both numbers fit in 32 bits; beyond that two pairs could
// share one.
std::uint64_t PhysicsWorld::Impl::PairKey(std::uint64_t a, std::uint64_t b) {
    if (a > b) std::swap(a, b);
    return (a << 32) ^ (b & 0xFFFFFFFFull) ^ (b >> 32) * 0x9E3779B97F4A7C15ull;
}

bool PhysicsWorld::Impl::IsIgnored(const Collider& a, const Collider& b) const {
    if (ignoredPairs.empty()) return false;
    return ignoredPairs.count(PairKey(a.Sequence(), b.Sequence())) != 0;
}

// The exact test for two single colliders, where NeedBroadphase works on whole objects and their
// combined layers.
bool PhysicsWorld::Impl::Allowed(const Collider& a, const Collider& b) const {
    return settings.matrix.Collides(LayerOf(a), LayerOf(b)) && !IsIgnored(a, b);
}

bool PhysicsWorld::Impl::NeedBroadphase(const PhysicsObject& a, const PhysicsObject& b) const {
    // Each side must accept a layer of the other. For a body with several layers one match is
    // enough; FilterContacts later drops the points of the colliders that do not match.
    if (!(a.layerBits & b.collidesWith) || !(b.layerBits & a.collidesWith)) return false;
    // Nothing happens between two solids that only move when told to.
    if (!a.IsTrigger() && !a.IsDynamic() && !b.IsTrigger() && !b.IsDynamic()) return false;
    Rigidbody* ra = a.OwnerBody();
    // The null check matters: two objects without a body must not count as sharing one.
    if (ra && ra == b.OwnerBody()) return false;
    // Ignored pairs are settled here when both sides are lone colliders. A body may have other
    // children that still collide, so its pairs are left to FilterContacts.
    if (!a.IsBody() && !b.IsBody() && a.collider && b.collider &&
        IsIgnored(*a.collider, *b.collider))
        return false;
    return true;
}

void PhysicsWorld::Impl::FilterContacts() {
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        PhysicsObject* a = PhysicsObject::Of(m->getBody0());
        PhysicsObject* b = PhysicsObject::Of(m->getBody1());
        if (!a || !b || !(a->filterContacts || b->filterContacts)) continue;
        // Runs backwards because removing a point moves the last one into its place, and that one
        // has already been checked.
        for (int j = m->getNumContacts() - 1; j >= 0; --j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            Collider* ca = a->ColliderAt(p.m_index0);
            Collider* cb = b->ColliderAt(p.m_index1);
            if (!ca || !cb || !Allowed(*ca, *cb)) m->removeContactPoint(j);
        }
    }
}

void PhysicsWorld::Impl::Sync() {
    // Every query comes here; most find that nothing has moved since the last one.
    if (world.TransformChanges() == syncedChanges) return;
    // UpdateBodyChildren adds to this list too, so it must be empty before the pass begins.
    changed.clear();
    for (size_t i = 0; i < objects.size(); ++i) {
        PhysicsObject& o = *objects[i];
        bool moved = o.transform->HasChanged();
        if (o.IsBody()) {
            bool childMoved = false;
            for (Transform* t : o.childTransforms) childMoved |= t->HasChanged();
            if (!moved && !childMoved) continue;
            if (moved) {
                changed.push_back(o.transform);
                PlaceBody(o);
            }
            // Comes after PlaceBody so that the children are measured against the body's new pose.
            UpdateBodyChildren(o, moved);
        } else if (moved) {
            changed.push_back(o.transform);
            PlaceLone(o);
        }
    }
    // Cleared only now: one transform may carry several colliders.
    for (Transform* t : changed) t->ClearChanged();
    changed.clear();
    // Read at the end, so that the next call returns at once unless a transform changes after this
    // pass.
    syncedChanges = world.TransformChanges();
}

// hasMoveTarget_ stays set here: WriteBack still needs it to write the pose back, and clears it.
void PhysicsWorld::Impl::ApplyMoveTargets(float) {
    for (auto& ptr : objects) {
        PhysicsObject& o = *ptr;
        if (!o.IsBody() || !o.body->hasMoveTarget_) continue;
        Rigidbody& body = *o.body;
        // The same centre-of-mass shift as in BodyPose, applied to the requested pose.
        btTransform target =
            ToBt(body.movePosition_ + body.moveRotation_ * body.CenterOfMass(), body.moveRotation_);
        o.native->setWorldTransform(target);
        // A kinematic body keeps its previous pose as the start of the sweep, so the step gives
        // it the velocity that carries it to the target and pushes what is in the way.
        if (!body.IsKinematic()) {
            o.native->setInterpolationWorldTransform(target);
            o.native->activate(true);
        }
        if (o.inWorld) dynamics->updateSingleAabb(o.native.get());
        o.movedStep = NextStep();
    }
}

namespace {
// The swept sphere of a fast body stops at the first solid it may collide with.
struct ContinuousSweep : btCollisionWorld::ClosestConvexResultCallback {
    ContinuousSweep(const btVector3& from, const btVector3& to, PhysicsObject& self,
                    const PhysicsWorld::Impl& impl)
        : ClosestConvexResultCallback(from, to), self(self), impl(impl) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = PhysicsObject::Of(static_cast<btCollisionObject*>(proxy->m_clientObject));
        // Triggers must not stop a body; otherwise the pair rules of the broad phase apply, so the
        // sweep passes through what the body could not touch.
        return o && o != &self && !o->IsTrigger() && impl.NeedBroadphase(self, *o);
    }
    PhysicsObject& self;
    const PhysicsWorld::Impl& impl;
};
}  // namespace

// Meant for after a step, with stepStart holding the centre of mass from before it. A sphere is
// swept along the straight line between the two positions, which keeps fast bodies from
// tunnelling.
void PhysicsWorld::Impl::SweepContinuous() {
    for (auto& ptr : objects) {
        PhysicsObject& o = *ptr;
        if (o.sweepRadius <= 0 || !o.inWorld || !o.IsDynamic() || !o.native->isActive()) continue;
        btTransform now = o.native->getWorldTransform();
        btVector3 motion = now.getOrigin() - o.stepStart;
        // Slow bodies are caught by the ordinary contacts.
        if (motion.length() <= o.sweepRadius) continue;
        btSphereShape sphere(o.sweepRadius);
        btTransform from(btQuaternion::getIdentity(), o.stepStart);
        btTransform to(btQuaternion::getIdentity(), now.getOrigin());
        ContinuousSweep cb(o.stepStart, now.getOrigin(), o, *this);
        dynamics->convexSweepTest(&sphere, from, to, cb);
        if (!cb.hasHit() || cb.m_closestHitFraction >= 1) continue;
        // Back to where it first touched; the next step's contact stops it.
        now.setOrigin(o.stepStart + motion * cb.m_closestHitFraction);
        o.native->setWorldTransform(now);
        o.native->setInterpolationWorldTransform(now);
        dynamics->updateSingleAabb(o.native.get());
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& ptr : objects) {
        PhysicsObject& o = *ptr;
        if (!o.IsBody() || !o.inWorld) continue;
        Rigidbody& body = *o.body;
        bool moveTarget = body.hasMoveTarget_;
        // Cleared for each body in the world, so a move target lasts for one step.
        body.hasMoveTarget_ = false;
        // Sleeping bodies, and kinematic ones without a target, have not been moved by the step,
        // so their transforms are left untouched.
        if (!moveTarget && (!o.IsDynamic() || !o.native->isActive())) continue;
        const btTransform& com = o.native->getWorldTransform();
        Quat rotation = FromBt(com.getRotation()).Normalized();
        // Undoes BodyPose: a centre of mass at (0, 3, 0) with an unrotated offset of (0, 1, 0)
        // puts the object at (0, 2, 0).
        Vec3 position = FromBt(com.getOrigin()) - rotation * body.CenterOfMass();
        Transform& t = *o.transform;
        t.SetPositionAndRotation(position, rotation);
        // The colliders moved with the body; only what follows it from outside needs a sync.
        t.ClearChanged();
        for (Transform* child : o.childTransforms) child->ClearChanged();
    }
}

// Colliders using the same mesh share one triangle tree, which is costly to build.
std::shared_ptr<TriangleMeshData> PhysicsWorld::Impl::MeshData(
    const std::shared_ptr<const CollisionMesh>& mesh) {
    auto& slot = meshes[mesh.get()];
    // The key is just an address, so the stored mesh is compared as well before the entry is
    // reused.
    if (slot && slot->mesh == mesh) return slot;
    slot = std::make_shared<TriangleMeshData>();
    slot->mesh = mesh;
    // Bullet reads these arrays in place and does not copy them, so the mesh must stay alive and
    // unchanged while the shape is in use. The casts are there because its interface takes
    // non-const pointers.
    auto* indices = const_cast<int*>(mesh->triangles.data());
    auto* vertices = const_cast<btScalar*>(&mesh->vertices.data()->x);
    slot->arrays = std::make_unique<btTriangleIndexVertexArray>(
        mesh->TriangleCount(), indices, 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh->vertices.size()), vertices, static_cast<int>(sizeof(Vec3)));
    // The true argument selects the quantized, more compact form of the tree.
    slot->shape = std::make_unique<btBvhTriangleMeshShape>(slot->arrays.get(), true);
    return slot;
}

}  // namespace engine
