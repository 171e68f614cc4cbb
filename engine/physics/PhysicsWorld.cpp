#include "engine/physics/PhysicsWorld.h"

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
RegisterWorldSystem<PhysicsWorld> registration(100);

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
    if (o.IsDynamic()) return o.native->getActivationState() == ISLAND_SLEEPING;
    return o.movedStep < step;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    auto& impl = static_cast<SimulationDispatcher&>(dispatcher).impl;
    if (pair.m_algorithm) {
        auto* a =
            PhysicsObject::Of(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        auto* b =
            PhysicsObject::Of(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        if (a && b && Quiet(*a, impl.stepCount) && Quiet(*b, impl.stepCount)) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

btTransform ShapePose(const Collider& c, const Vec3& scale) {
    const Transform& t = c.GetTransform();
    Quat rotation = t.Rotation();
    Vec3 centre = t.Position() + rotation * c.ScaledCenter(scale);
    // A character capsule stands upright whatever its object's rotation.
    return ToBt(centre, c.IsController() ? Quat::Identity() : rotation);
}

btTransform BodyPose(const Rigidbody& body) {
    const Transform& t = body.GetTransform();
    Quat rotation = t.Rotation();
    return ToBt(t.Position() + rotation * body.CenterOfMass(), rotation);
}

bool SamePose(const btTransform& a, const btTransform& b) {
    constexpr float kPosition = 1e-5f, kRotation = 1e-6f;
    if ((a.getOrigin() - b.getOrigin()).length2() > kPosition * kPosition) return false;
    btScalar d = std::fabs(a.getRotation().dot(b.getRotation()));
    return d > 1.0f - kRotation;
}

bool SameScale(const Vec3& a, const Vec3& b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}

int LayerOf(const Collider& c) {
    return std::clamp(c.GetEntity().Layer(), 0, 31);
}

void MakeKinematic(btRigidBody& native) {
    native.setCollisionFlags((native.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    native.setActivationState(DISABLE_DEACTIVATION);
}
}  // namespace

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

void SimulationWorld::performDiscreteCollisionDetection() {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    impl_.FilterContacts();
}

// ---- Impl -----------------------------------------------------------------------------------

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
        drawLine(point, point + normal * 0.2f, color);
    }
    void reportErrorWarning(const char* text) override { Log::Warning(text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    DebugDraw& lines_;
    int mode_ = DBG_DrawWireframe;
};
}  // namespace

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
            Sync();
            OutlineDrawer drawer(d);
            dynamics->setDebugDrawer(&drawer);
            dynamics->debugDrawWorld();
            dynamics->setDebugDrawer(nullptr);
        });
    }
}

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

PhysicsObject& PhysicsWorld::Impl::NewObject(PhysicsObject::Kind kind) {
    objects.push_back(std::make_unique<PhysicsObject>());
    PhysicsObject& o = *objects.back();
    o.kind = kind;
    o.index = objects.size() - 1;
    o.movedStep = NextStep();
    return o;
}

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
    UpdateLayers(o);
    dynamics->addRigidBody(o.native.get(), btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter);
    o.inWorld = true;
    o.movedStep = NextStep();
}

void PhysicsWorld::Impl::Withdraw(PhysicsObject& o) {
    if (!o.inWorld) return;
    dynamics->removeRigidBody(o.native.get());
    o.inWorld = false;
}

void PhysicsWorld::Impl::Refilter(PhysicsObject& o) {
    if (!o.inWorld) return;
    // Pairs are filtered when they form; taking the object out and back re-forms them now.
    Withdraw(o);
    Insert(o);
}

void PhysicsWorld::Impl::UpdateLayers(PhysicsObject& o) {
    std::uint32_t bits = 0, mask = 0;
    bool ignored = false;
    auto add = [&](const Collider& c) {
        int layer = LayerOf(c);
        bits |= 1u << layer;
        mask |= settings.matrix.MaskOf(layer);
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

bool PhysicsWorld::Impl::CreateLone(Collider& c) {
    using Kind = PhysicsObject::Kind;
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
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, o.shape.get());
    o.native = std::make_unique<btRigidBody>(info);
    o.native->setUserPointer(&o);
    if (kind == Kind::Trigger) {
        MakeKinematic(*o.native);
        o.native->setCollisionFlags(o.native->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else if (kind == Kind::Controller) {
        MakeKinematic(*o.native);
    }
    c.object_ = &o;
    c.childIndex_ = -1;
    c.builtScale_ = scale;
    o.ApplyMaterial();
    o.native->setWorldTransform(ShapePose(c, scale));
    o.native->setInterpolationWorldTransform(o.native->getWorldTransform());
    Insert(o);
    return true;
}

void PhysicsWorld::Impl::PlaceLone(PhysicsObject& o) {
    Collider& c = *o.collider;
    Vec3 scale = c.GetTransform().LossyScale();
    if (!SameScale(scale, c.builtScale_)) {
        if (auto shape = c.CreateShape(scale)) {
            o.native->setCollisionShape(shape.get());
            o.shape = std::move(shape);
            c.builtScale_ = scale;
            Refilter(o);
        }
    }
    btTransform pose = ShapePose(c, scale);
    o.native->setWorldTransform(pose);
    o.native->setInterpolationWorldTransform(pose);
    if (o.inWorld) dynamics->updateSingleAabb(o.native.get());
    o.movedStep = NextStep();
    if (o.kind == PhysicsObject::Kind::Static) WakeTouching(o);
}

void PhysicsWorld::Impl::WakeTouching(PhysicsObject& o) {
    // Bodies asleep on something that moves away must notice.
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == o.native.get()   ? m->getBody1()
                                         : m->getBody1() == o.native.get() ? m->getBody0()
                                                                           : nullptr;
        PhysicsObject* p = PhysicsObject::Of(other);
        if (p && p->IsDynamic()) p->native->activate(true);
    }
}

bool PhysicsWorld::Impl::AddChild(PhysicsObject& b, Collider& c) {
    Vec3 scale = c.GetTransform().LossyScale();
    auto shape = c.CreateShape(scale);
    if (!shape) return false;
    if (b.children.empty() && b.placeholder) b.compound->removeChildShapeByIndex(0);
    btTransform local = b.native->getWorldTransform().inverse() * ShapePose(c, scale);
    b.compound->addChildShape(local, shape.get());
    b.children.push_back(&c);
    b.childShapes.push_back(std::move(shape));
    c.object_ = &b;
    c.childIndex_ = static_cast<int>(b.children.size() - 1);
    c.attachedBody_ = b.body;
    c.builtScale_ = scale;
    UpdateChildTransforms(b);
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

void PhysicsWorld::Impl::RemoveChild(PhysicsObject& b, Collider& c) {
    auto it = std::find(b.children.begin(), b.children.end(), &c);
    if (it == b.children.end()) return;
    size_t i = static_cast<size_t>(it - b.children.begin());
    // The compound swaps its last child into the gap; the lists mirror it.
    b.compound->removeChildShapeByIndex(static_cast<int>(i));
    std::swap(b.children[i], b.children.back());
    std::swap(b.childShapes[i], b.childShapes.back());
    b.children.pop_back();
    b.childShapes.pop_back();
    if (i < b.children.size()) b.children[i]->childIndex_ = static_cast<int>(i);
    if (b.children.empty() && b.placeholder)
        b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
    c.object_ = nullptr;
    c.childIndex_ = -1;
    UpdateChildTransforms(b);
    UpdateLayers(b);
    UpdateMass(b);
    b.ApplyMaterial();
    if (b.inWorld) dynamics->updateSingleAabb(b.native.get());
    b.movedStep = NextStep();
}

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
        c.object_ = nullptr;
        DeleteObject(*o);
    }
}

void PhysicsWorld::Impl::PlaceBody(PhysicsObject& o) {
    btTransform pose = BodyPose(*o.body);
    if (SamePose(pose, o.native->getWorldTransform())) return;
    o.native->setWorldTransform(pose);
    o.native->setInterpolationWorldTransform(pose);
    if (o.IsDynamic())
        o.native->activate(true);
    else
        WakeTouching(o);
    if (o.inWorld) dynamics->updateSingleAabb(o.native.get());
    o.movedStep = NextStep();
}

void PhysicsWorld::Impl::UpdateBodyChildren(PhysicsObject& o, bool force) {
    bool dirty = false;
    std::vector<Collider*> rescaled;
    const btTransform inverse = o.native->getWorldTransform().inverse();
    for (size_t i = 0; i < o.children.size(); ++i) {
        Collider& c = *o.children[i];
        Transform& t = c.GetTransform();
        if (!force && !t.HasChanged()) continue;
        changed.push_back(&t);
        Vec3 scale = t.LossyScale();
        if (!SameScale(scale, c.builtScale_)) {
            rescaled.push_back(&c);
            continue;
        }
        btTransform local = inverse * ShapePose(c, scale);
        if (!SamePose(local, o.compound->getChildTransform(static_cast<int>(i)))) {
            o.compound->updateChildTransform(static_cast<int>(i), local, false);
            dirty = true;
        }
    }
    for (Collider* c : rescaled) {
        RemoveChild(o, *c);
        if (!AddChild(o, *c)) {
            c->attachedBody_ = nullptr;
            contacts.ColliderRemoved(*c);
        }
    }
    if (!dirty) return;
    o.compound->recalculateLocalAabb();
    UpdateMass(o);
    if (o.inWorld) dynamics->updateSingleAabb(o.native.get());
    o.movedStep = NextStep();
}

void PhysicsWorld::Impl::UpdateMass(PhysicsObject& o) {
    Rigidbody& body = *o.body;
    btRigidBody& native = *o.native;
    const bool kinematic = body.IsKinematic();
    if (kinematic) {
        native.setMassProps(0, btVector3(0, 0, 0));
        MakeKinematic(native);
    } else {
        float mass = std::max(body.Mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (o.children.empty()) {
            // No colliders yet: the body turns like a ball of half a unit.
            float i = 0.4f * mass * 0.25f;
            inertia.setValue(i, i, i);
        } else {
            o.compound->calculateLocalInertia(mass, inertia);
        }
        native.setCollisionFlags(
            native.getCollisionFlags() &
            ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        native.setMassProps(mass, inertia);
        native.updateInertiaTensor();
        if (native.getActivationState() == DISABLE_DEACTIVATION)
            native.forceActivationState(ACTIVE_TAG);
    }
    o.sweepRadius = 0;
    if (body.GetCollisionDetectionMode() == CollisionDetectionMode::Continuous && !kinematic &&
        !o.children.empty()) {
        btVector3 lo, hi;
        o.compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        float smallest = static_cast<float>(std::min({size.x(), size.y(), size.z()}));
        o.sweepRadius = std::max(0.005f, smallest * 0.4f);
    }
}

void PhysicsWorld::Impl::ApplyBodySettings(PhysicsObject& o) {
    Rigidbody& body = *o.body;
    btRigidBody& native = *o.native;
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
        native.setFlags(native.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        native.setGravity(btVector3(0, 0, 0));
    }
    using namespace RigidbodyConstraints;
    int c = body.Constraints();
    native.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1,
                                     c & FreezePositionZ ? 0 : 1));
    native.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1,
                                      c & FreezeRotationZ ? 0 : 1));
    native.setSleepingThresholds(0.2f, 0.2f);
    if (!body.IsKinematic()) native.activate(true);
}

Rigidbody* PhysicsWorld::Impl::FindBody(const Collider& c, const Rigidbody* excluding) const {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        Rigidbody* rb = t->GetEntity().GetComponent<Rigidbody>();
        if (rb && rb != excluding && rb->object_) return rb;
    }
    return nullptr;
}

std::uint64_t PhysicsWorld::Impl::PairKey(std::uint64_t a, std::uint64_t b) {
    if (a > b) std::swap(a, b);
    return (a << 32) ^ (b & 0xFFFFFFFFull) ^ (b >> 32) * 0x9E3779B97F4A7C15ull;
}

bool PhysicsWorld::Impl::IsIgnored(const Collider& a, const Collider& b) const {
    if (ignoredPairs.empty()) return false;
    return ignoredPairs.count(PairKey(a.Sequence(), b.Sequence())) != 0;
}

bool PhysicsWorld::Impl::Allowed(const Collider& a, const Collider& b) const {
    return settings.matrix.Collides(LayerOf(a), LayerOf(b)) && !IsIgnored(a, b);
}

bool PhysicsWorld::Impl::NeedBroadphase(const PhysicsObject& a, const PhysicsObject& b) const {
    if (!(a.layerBits & b.collidesWith) || !(b.layerBits & a.collidesWith)) return false;
    // Nothing happens between two solids that only move when told to.
    if (!a.IsTrigger() && !a.IsDynamic() && !b.IsTrigger() && !b.IsDynamic()) return false;
    Rigidbody* ra = a.OwnerBody();
    if (ra && ra == b.OwnerBody()) return false;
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
            UpdateBodyChildren(o, moved);
        } else if (moved) {
            changed.push_back(o.transform);
            PlaceLone(o);
        }
    }
    // Cleared only now: one transform may carry several colliders.
    for (Transform* t : changed) t->ClearChanged();
    changed.clear();
    syncedChanges = world.TransformChanges();
}

void PhysicsWorld::Impl::ApplyMoveTargets(float) {
    for (auto& ptr : objects) {
        PhysicsObject& o = *ptr;
        if (!o.IsBody() || !o.body->hasMoveTarget_) continue;
        Rigidbody& body = *o.body;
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
        return o && o != &self && !o->IsTrigger() && impl.NeedBroadphase(self, *o);
    }
    PhysicsObject& self;
    const PhysicsWorld::Impl& impl;
};
}  // namespace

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
        body.hasMoveTarget_ = false;
        if (!moveTarget && (!o.IsDynamic() || !o.native->isActive())) continue;
        const btTransform& com = o.native->getWorldTransform();
        Quat rotation = FromBt(com.getRotation()).Normalized();
        Vec3 position = FromBt(com.getOrigin()) - rotation * body.CenterOfMass();
        Transform& t = *o.transform;
        t.SetPositionAndRotation(position, rotation);
        // The colliders moved with the body; only what follows it from outside needs a sync.
        t.ClearChanged();
        for (Transform* child : o.childTransforms) child->ClearChanged();
    }
}

std::shared_ptr<TriangleMeshData> PhysicsWorld::Impl::MeshData(
    const std::shared_ptr<const CollisionMesh>& mesh) {
    auto& slot = meshes[mesh.get()];
    if (slot && slot->mesh == mesh) return slot;
    slot = std::make_shared<TriangleMeshData>();
    slot->mesh = mesh;
    auto* indices = const_cast<int*>(mesh->triangles.data());
    auto* vertices = const_cast<btScalar*>(&mesh->vertices.data()->x);
    slot->arrays = std::make_unique<btTriangleIndexVertexArray>(
        mesh->TriangleCount(), indices, 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh->vertices.size()), vertices, static_cast<int>(sizeof(Vec3)));
    slot->shape = std::make_unique<btBvhTriangleMeshShape>(slot->arrays.get(), true);
    return slot;
}

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld::Impl& PhysicsWorld::Get() const {
    // Built on first use: the world is not known while systems are being constructed.
    if (!impl_)
        const_cast<PhysicsWorld*>(this)->impl_ =
            std::make_unique<Impl>(*const_cast<PhysicsWorld*>(this));
    return *impl_;
}

PhysicsWorld* PhysicsWorld::Of(World& world) {
    return world.System<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Current() {
    World* w = World::Current();
    return w ? w->System<PhysicsWorld>() : nullptr;
}

Vec3 PhysicsWorld::Gravity() const {
    return Get().settings.gravity;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    Impl& d = Get();
    d.settings.gravity = gravity;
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
    if (d.settings.matrix.Collides(a, b) == !ignore) return;
    d.settings.matrix.SetCollides(a, b, !ignore);
    for (auto& o : d.objects) {
        d.UpdateLayers(*o);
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
        if (!d.ignoredPairs.insert(key).second) return;
        ++d.ignoreCount[a.Sequence()];
        ++d.ignoreCount[b.Sequence()];
    } else {
        if (!d.ignoredPairs.erase(key)) return;
        --d.ignoreCount[a.Sequence()];
        --d.ignoreCount[b.Sequence()];
    }
    for (Collider* c : {&a, &b}) {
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

float PhysicsWorld::FixedStep() const {
    return Get().Step();
}

void PhysicsWorld::SyncTransforms() {
    Get().Sync();
}

std::vector<Collider*> PhysicsWorld::Colliders() const {
    std::vector<Collider*> out;
    for (auto& o : Get().objects) {
        if (o->collider) out.push_back(o->collider);
        for (Collider* c : o->children) out.push_back(c);
    }
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->Sequence() < b->Sequence(); });
    return out;
}

int PhysicsWorld::ObjectCount() const {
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
    if (!impl_) return;
    auto& list = impl_->stepListeners;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

std::unique_ptr<btCollisionShape> PhysicsWorld::ScaledTriangleMesh(
    const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& scale) {
    auto data = Get().MeshData(mesh);
    return std::make_unique<btScaledBvhTriangleMeshShape>(data->shape.get(), ToBt(scale));
}

// ---- colliders and bodies -------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.object_ || !IsLive(c)) return;
    Impl& d = Get();
    Rigidbody* body = c.IsController() ? nullptr : d.FindBody(c);
    c.attachedBody_ = body;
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
        if (body == c.attachedBody_) return;
        c.attachedBody_ = body;
        c.object_->follows = body;
        d.Refilter(*c.object_);
        return;
    }
    bool inBody = c.object_->IsBody();
    if ((inBody && c.object_->body == body) || (!inBody && !body)) return;
    // Moves between objects keep the collider's contacts: no enter or exit callbacks.
    d.Detach(c);
    c.attachedBody_ = body;
    bool added = body ? d.AddChild(*body->object_, c) : d.CreateLone(c);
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
        d.RemoveChild(b, c);
        if (!d.AddChild(b, c)) {
            c.attachedBody_ = nullptr;
            d.contacts.ColliderRemoved(c);
        }
        return;
    }
    Vec3 scale = c.GetTransform().LossyScale();
    auto shape = c.CreateShape(scale);
    if (!shape) return;
    o->native->setCollisionShape(shape.get());
    o->shape = std::move(shape);
    c.builtScale_ = scale;
    o->native->setWorldTransform(ShapePose(c, scale));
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
    o.compound->addChildShape(btTransform::getIdentity(), o.placeholder.get());
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, o.compound.get());
    o.native = std::make_unique<btRigidBody>(info);
    o.native->setUserPointer(&o);
    body.object_ = &o;
    btTransform pose = BodyPose(body);
    o.native->setWorldTransform(pose);
    o.native->setInterpolationWorldTransform(pose);
    // A body added at run time takes the colliders already on its object and below it.
    for (Collider* c : body.GetEntity().GetComponentsInChildren<Collider>()) {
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
    o.native->setLinearVelocity(ToBt(body.velocity_));
    o.native->setAngularVelocity(ToBt(body.angularVelocity_));
    d.Insert(o);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (!body.object_) return;
    Impl& d = Get();
    body.nativeRemoving.Invoke(body);
    PhysicsObject& o = *body.object_;
    body.velocity_ = FromBt(o.native->getLinearVelocity());
    body.angularVelocity_ = FromBt(o.native->getAngularVelocity());
    std::vector<Collider*> children = o.children;
    d.Withdraw(o);
    for (Collider* c : children) d.RemoveChild(o, *c);
    body.object_ = nullptr;
    d.DeleteObject(o);
    // The colliders go to an outer body or stand alone, unless they are going away too.
    for (Collider* c : children) {
        Ref<Collider> alive(c);
        c->attachedBody_ = nullptr;
        if (IsLive(*c)) {
            AddCollider(*c);
            if (alive && c->object_) continue;
        }
        if (alive) d.contacts.ColliderRemoved(*c);
    }
    for (size_t i = 0; i < d.objects.size(); ++i) {
        PhysicsObject& t = *d.objects[i];
        if (t.follows != &body) continue;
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
    std::vector<IPhysicsStepListener*> listeners = d.stepListeners;
    for (auto* l : listeners) l->BeforePhysicsStep(dt);
    d.ApplyMoveTargets(dt);
    ++d.stepCount;
    for (auto& o : d.objects) {
        if (!o->IsBody()) continue;
        o->stepVelocity = o->native->getLinearVelocity();
        o->stepStart = o->native->getWorldTransform().getOrigin();
    }
    d.dynamics->stepSimulation(dt, 0);
    d.SweepContinuous();
    d.WriteBack();
    listeners = d.stepListeners;
    for (auto* l : listeners) l->AfterPhysicsStep(dt);
    d.contacts.Scan(*d.dispatcher, d.stepCount);
    d.contacts.Deliver();
}

}  // namespace engine
