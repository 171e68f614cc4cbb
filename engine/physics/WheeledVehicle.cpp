/*
 * Drives a car on Bullet's raycast vehicle from throttle, brake and steering inputs. Before a
 * physics step the native vehicle is built if needed and Drive sets engine force, brake and
 * steering on its wheels; Bullet applies them during the step, and afterwards contacts, wheel
 * poses and the car's measured velocity are read back. The wheel lists and Bullet's own wheels
 * share one index, so their order must match. The native vehicle points at the body's Bullet
 * object, so TearDown has to run before that object goes away.
 */
#include "engine/physics/WheeledVehicle.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/RayCaster.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleWheel.h"

namespace engine {

TR_REGISTER_COMPONENT(VehicleWheel)
TR_REGISTER_COMPONENT(WheeledVehicle)

void VehicleWheel::Reflect(TypeBuilder<VehicleWheel>& t) {
    t.Field("radius", &VehicleWheel::radius)
        .Field("suspensionDistance", &VehicleWheel::suspensionDistance)
        .Field("suspensionStiffness", &VehicleWheel::suspensionStiffness)
        .Field("suspensionDamping", &VehicleWheel::suspensionDamping)
        .Field("suspensionCompression", &VehicleWheel::suspensionCompression)
        .Field("frictionSlip", &VehicleWheel::frictionSlip)
        .Field("rollInfluence", &VehicleWheel::rollInfluence)
        .Field("steered", &VehicleWheel::steered)
        .Field("driven", &VehicleWheel::driven)
        .Field("handbrake", &VehicleWheel::handbrake)
        .Field("visual", &VehicleWheel::visual);
}

void WheeledVehicle::Reflect(TypeBuilder<WheeledVehicle>& t) {
    t.Field("torqueCurve", &WheeledVehicle::torqueCurve)
        .Field("gearRatios", &WheeledVehicle::gearRatios)
        .Field("reverseRatio", &WheeledVehicle::reverseRatio)
        .Field("finalDriveRatio", &WheeledVehicle::finalDriveRatio)
        .Field("idleRpm", &WheeledVehicle::idleRpm)
        .Field("maxRpm", &WheeledVehicle::maxRpm)
        .Field("shiftUpRpm", &WheeledVehicle::shiftUpRpm)
        .Field("shiftDownRpm", &WheeledVehicle::shiftDownRpm)
        .Field("topSpeed", &WheeledVehicle::topSpeed)
        .Field("reverseTopSpeed", &WheeledVehicle::reverseTopSpeed)
        .Field("brakeTorque", &WheeledVehicle::brakeTorque)
        .Field("emergencyBrakeTorque", &WheeledVehicle::emergencyBrakeTorque)
        .Field("rollingResistance", &WheeledVehicle::rollingResistance)
        .Field("maxSteerAngle", &WheeledVehicle::maxSteerAngle)
        .Field("steerSpeed", &WheeledVehicle::steerSpeed)
        .Field("simulationEnabled", &WheeledVehicle::simulationEnabled_);
}

namespace {
// About 9.55: a wheel turning at 10 rad/s makes 95.5 rpm.
constexpr float kRpmPerRadianPerSecond = 60.0f / (2.0f * Math::Pi);
constexpr const char* kFrameName = "OrientationFrame";

// Wheel rays see solid colliders the car's layer collides with, never the car itself or a
// character capsule (cars run into characters with their bodies, not over them).
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDiscreteDynamicsWorld& dynamics, PhysicsWorld& physics, Rigidbody& body)
        : dynamics_(dynamics), physics_(physics), body_(body) {}

    // Returns the body that was hit, or null, which Bullet takes as a wheel in the air. The
    // fraction runs from 0 at the start of the ray to 1 at its end.
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b, WheelRaycaster& owner)
                : ClosestRayResultCallback(a, b), owner(owner) {
                // Asks for Bullet's GJK ray test on convex shapes instead of its faster,
                // approximate default.
                m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            }
            // Sorts out whole objects before their shapes are tested, in place of Bullet's group
            // and mask check. The ray starts within the car, so without the owner test it could
            // hit the chassis. Layers wait for addSingleResult, where the single collider is
            // known.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = PhysicsObject::Of(static_cast<btCollisionObject*>(proxy->m_clientObject));
                return o && !o->IsTrigger() && o->kind != PhysicsObject::Kind::Controller &&
                       o->OwnerBody() != &owner.body_;
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
                const PhysicsObject* o = PhysicsObject::Of(r.m_collisionObject);
                // For a body this index names the compound child that was hit. For other objects
                // it may be a mesh triangle, so they pass -1.
                int child = o && o->IsBody() && r.m_localShapeInfo
                                ? r.m_localShapeInfo->m_triangleIndex
                                : -1;
                Collider* c = o ? o->ColliderAt(child) : nullptr;
                const auto& own = owner.body_.AttachedColliders();
                // Returning the fraction unchanged discards this hit without shortening the ray,
                // so ground behind it can still be found. The car's first collider speaks for the
                // whole car; a car without colliders skips the layer check.
                if (!c || (!own.empty() && !owner.physics_.MayCollide(*own.front(), *c)))
                    return m_closestHitFraction;
                return ClosestRayResultCallback::addSingleResult(r, inWorld);
            }
            WheelRaycaster& owner;
        } cb(from, to, *this);
        CastRay(dynamics_, from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        // Every object of the simulation is a rigid body (static ones have no mass).
        return const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject));
    }

private:
    btDiscreteDynamicsWorld& dynamics_;
    PhysicsWorld& physics_;
    Rigidbody& body_;
};
}  // namespace

// The order of members matters: the vehicle holds a plain pointer to the raycaster, and being
// declared after it, is destroyed before it. The chassis pointer is kept to notice when the body
// has been given a new Bullet object.
struct WheeledVehicle::Native {
    Ref<Rigidbody> body;
    btRigidBody* chassis = nullptr;
    EventToken removing = 0;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool inWorld = false;
};

WheeledVehicle::WheeledVehicle() = default;
WheeledVehicle::~WheeledVehicle() {
    TearDown();
}

void WheeledVehicle::SetAccel(float accel) {
    // A negative throttle becomes 0; backing up is asked for with the brake, as Drive explains.
    accel_ = Math::Clamp01(accel);
}
void WheeledVehicle::SetBrake(float brake) {
    brake_ = Math::Clamp01(brake);
}
void WheeledVehicle::SetSteer(float steer) {
    steer_ = Math::Clamp(steer, -1.0f, 1.0f);
}
void WheeledVehicle::SetEbrake(float ebrake) {
    ebrake_ = Math::Clamp01(ebrake);
}

Rigidbody* WheeledVehicle::Body() const {
    return GetComponent<Rigidbody>();
}

Vec3 WheeledVehicle::Velocity() const {
    // The suspension's push for the next step already sits in the body's velocity after a
    // step, so a car at rest would read as moving; the distance it covered does not lie.
    if (tracking_) return velocity_;
    // While tracking is off there is no measured distance to go by, so the body's own reading is
    // used, or zero without a body.
    Rigidbody* body = Body();
    return body ? body->Velocity() : Vec3::Zero();
}

float WheeledVehicle::Speed() const {
    return Velocity().Magnitude();
}

float WheeledVehicle::SqrSpeed() const {
    return Velocity().SqrMagnitude();
}

float WheeledVehicle::ForwardSpeed() const {
    // Negative when rolling backwards, which Drive relies on to choose and limit reverse. Sideways
    // sliding counts for nothing.
    return Vec3::Dot(Velocity(), GetTransform().Forward());
}

float WheeledVehicle::TyreRadius(size_t wheel) const {
    if (wheel < wheels_.size()) return wheels_[wheel]->radius;
    // With no entry in the built list, the wheels are looked up among the children. An index past
    // the end gives 0, so a caller that divides by the radius must check it.
    auto all = GetEntity().GetComponentsInChildren<VehicleWheel>(true);
    return wheel < all.size() ? all[wheel]->radius : 0.0f;
}

void WheeledVehicle::SetSimulationEnabled(bool enabled) {
    if (simulationEnabled_ == enabled) return;
    simulationEnabled_ = enabled;
    // Switching off takes the vehicle apart at once; switching on only sets the flag, and the next
    // BeforePhysicsStep builds it.
    if (!enabled) {
        TearDown();
        engineRpm_ = 0;
    }
}

void WheeledVehicle::OnCreate() {
    // An existing frame is reused, so a car that already has this child does not get a second one.
    Transform* frame = GetTransform().Find(kFrameName);
    if (!frame) {
        Entity* e = GetWorld().CreateEntity(kFrameName, &GetTransform());
        frame = &e->GetTransform();
        // Local forward along the car's up, local up along the car's forward.
        frame->SetLocalRotation(Quat::LookRotation(Vec3::Up(), Vec3::Forward()));
    }
    frame_ = frame;
}

void WheeledVehicle::OnEnable() {
    if (auto* physics = PhysicsWorld::Of(GetWorld())) physics->AddStepListener(this);
}

void WheeledVehicle::OnDisable() {
    // The vehicle is a Bullet action of its own and would go on pushing the chassis even with the
    // step listener gone.
    TearDown();
    if (auto* physics = PhysicsWorld::Of(GetWorld())) physics->RemoveStepListener(this);
}

bool WheeledVehicle::Build() {
    Rigidbody* body = Body();
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    // Nothing has been changed at this point, so BeforePhysicsStep can simply try again on the
    // next step until the body is in the simulation.
    if (!body || !physics || !body->Native()) return false;
    native_ = std::make_unique<Native>();
    Native& n = *native_;
    n.body = body;
    n.chassis = body->Native();
    n.raycaster = std::make_unique<WheelRaycaster>(physics->Native(), *physics, *body);
    n.vehicle = std::make_unique<btRaycastVehicle>(n.tuning, n.chassis, n.raycaster.get());
    // Tells Bullet which axes are right, up and forward: x, y and z.
    n.vehicle->setCoordinateSystem(0, 1, 2);
    // The simulation body may be rebuilt (a collider added, the body disabled): let go first.
    n.removing = body->nativeRemoving.Add(this, [this](Rigidbody&) { TearDown(); });
    wheels_.clear();
    wheelRefs_.clear();
    const btTransform chassis = n.chassis->getWorldTransform();
    // Bullet's chassis frame sits at the centre of mass, so wheel positions go through its inverse
    // and not through the car's transform.
    const btTransform toChassis = chassis.inverse();
    for (VehicleWheel* w : GetEntity().GetComponentsInChildren<VehicleWheel>()) {
        if (!w->IsActiveAndEnabled()) continue;
        float rest = std::max(0.01f, w->suspensionDistance);
        Vec3 up = GetTransform().Up();
        // The suspension hangs down from this point, so it is raised by the rest length to put the
        // resting wheel where its object is. A wheel centre at height 0.35 with a rest length of
        // 0.2 gets its connection at 0.55.
        btVector3 connection = toChassis * ToBt(w->GetTransform().Position() + up * rest);
        btWheelInfo& info =
            n.vehicle->addWheel(connection, btVector3(0, -1, 0), btVector3(-1, 0, 0), rest,
                                w->radius, n.tuning, w->steered);
        info.m_suspensionStiffness = w->suspensionStiffness;
        info.m_wheelsDampingRelaxation = w->suspensionDamping;
        info.m_wheelsDampingCompression = w->suspensionCompression;
        info.m_frictionSlip = w->frictionSlip;
        info.m_rollInfluence = w->rollInfluence;
        // Bullet takes this in centimetres and allows it both ways from rest: 0.2 becomes 20, so
        // the length runs from 0 to 0.4. AfterPhysicsStep counts on that range for the
        // compression.
        info.m_maxSuspensionTravelCm = rest * 100.0f;
        // High enough to leave the spring force practically uncapped. Bullet scales that force by
        // the chassis mass, so a heavy car could reach the default cap and sink.
        info.m_maxSuspensionForce = 1e9f;
        wheels_.push_back(w);
        // The plain pointers are for quick access, while these references can tell when a wheel
        // has gone. Both must be filled in the order of the addWheel calls.
        wheelRefs_.emplace_back(w);
    }
    physics->Native().addAction(n.vehicle.get());
    n.inWorld = true;
    // A sleeping chassis would not respond to the throttle, so it is kept awake. Bullet's ordinary
    // setActivationState cannot leave this state, which is why TearDown forces it.
    n.chassis->setActivationState(DISABLE_DEACTIVATION);
    return true;
}

void WheeledVehicle::TearDown() {
    // Forgets the last position, so the first step after a rebuild does not count the distance
    // moved in between as speed.
    tracking_ = false;
    if (!native_) return;
    Native& n = *native_;
    if (Rigidbody* body = n.body.Get()) {
        body->nativeRemoving.Remove(n.removing);
        if (n.inWorld) {
            if (auto* physics = PhysicsWorld::Of(GetWorld()))
                physics->Native().removeAction(n.vehicle.get());
            // Sleeping is the body's own business again.
            if (n.chassis && n.body->Native() == n.chassis)
                n.chassis->forceActivationState(ACTIVE_TAG);
        }
    }
    // Frees the vehicle last, since Bullet calls its actions through plain pointers and must have
    // dropped this one first.
    native_.reset();
}

// Reads the curve as straight lines between points, which must be in order of rising rpm, and
// holds the end values beyond them. With points (1000, 200) and (3000, 400), 2000 rpm gives 300.
// An empty curve gives no torque.
float WheeledVehicle::Torque(float rpm) const {
    if (torqueCurve.empty()) return 0;
    if (rpm <= torqueCurve.front().x) return torqueCurve.front().y;
    for (size_t i = 1; i < torqueCurve.size(); ++i) {
        const Vec2& a = torqueCurve[i - 1];
        const Vec2& b = torqueCurve[i];
        if (rpm <= b.x) return Math::Lerp(a.y, b.y, Math::InverseLerp(a.x, b.x, rpm));
    }
    return torqueCurve.back().y;
}

void WheeledVehicle::BeforePhysicsStep(float step) {
    if (!simulationEnabled_ || !IsActiveAndEnabled()) return;
    Rigidbody* body = Body();
    // A different Bullet object means the stored chassis pointer is out of date, so the vehicle
    // must be rebuilt around the new one.
    if (native_ && (!body || body->Native() != native_->chassis)) TearDown();
    if (!native_ && !Build()) return;
    for (auto& w : wheelRefs_)
        if (!w) {
            // A wheel went away: rebuild with the ones left.
            TearDown();
            // Build refills the list being looped over, so the loop has to end here whether or not
            // it succeeds.
            if (!Build()) return;
            break;
        }
    Drive(step);
}

void WheeledVehicle::Drive(float step) {
    btRaycastVehicle& v = *native_->vehicle;
    Rigidbody& body = *native_->body.Get();
    const float forwardSpeed = ForwardSpeed();

    // Steering eases towards the input so the tyres do not snap.
    float target = steer_ * maxSteerAngle;
    // Steering is in degrees until it reaches Bullet. At a steerSpeed of 90 and a step of 0.02 it
    // moves by at most 1.8 degrees.
    steerAngle_ = Math::MoveTowards(steerAngle_, target, steerSpeed * step);

    // Brake held on a car at rest (and no throttle) means reverse; throttle ends it.
    if (accel_ > 0.01f)
        reversing_ = false;
    else if (brake_ > 0.01f && forwardSpeed < 0.5f)
        reversing_ = true;
    else if (brake_ <= 0.01f && forwardSpeed > -0.5f)
        reversing_ = false;

    // The engine force is split evenly by this count. A driven wheel held by the handbrake is
    // still counted, so its share is lost and not passed to the others.
    int driven = 0;
    for (VehicleWheel* w : wheels_)
        if (w->driven) ++driven;
    // The first wheel stands for all of them in the gearing and force sums; the floor keeps the
    // divisions below away from zero.
    float radius = wheels_.empty() ? 0.35f : std::max(0.05f, wheels_.front()->radius);
    float ratio = reversing_
                      ? reverseRatio
                      : (gearRatios.empty()
                             ? 1.0f
                             : gearRatios[std::clamp<size_t>(gear_, 0, gearRatios.size() - 1)]);
    float wheelRpm = std::fabs(forwardSpeed) / radius * kRpmPerRadianPerSecond;
    // At 10 m/s on a 0.35 radius the wheels turn at about 273 rpm; a gear of 3 and a final drive
    // of 4 make that about 3274. The idle floor gives a standing car a point on the torque curve
    // to pull away with. idleRpm must not exceed maxRpm, or the clamp is undefined.
    engineRpm_ = std::clamp(wheelRpm * ratio * finalDriveRatio, idleRpm, maxRpm);
    if (!reversing_ && !gearRatios.empty()) {
        // Shifts by one gear at most per step, and the new ratio counts from the next step. The
        // two thresholds need a gap: going from ratio 3 to 2 at 6000 rpm drops the engine to 4000,
        // and a shiftDownRpm above that would shift straight back.
        if (engineRpm_ > shiftUpRpm && gear_ + 1 < static_cast<int>(gearRatios.size()))
            ++gear_;
        else if (engineRpm_ < shiftDownRpm && gear_ > 0)
            --gear_;
    } else {
        gear_ = 0;
    }

    // In reverse the brake pedal acts as the throttle, which is why brakeForce below is zero then.
    float throttle = reversing_ ? brake_ : accel_;
    float limit = reversing_ ? reverseTopSpeed : topSpeed;
    float speedAlong = reversing_ ? -forwardSpeed : forwardSpeed;
    // The engine fades out over the last few percent below the top speed.
    float governor = Math::Clamp01((limit - speedAlong) / std::max(0.05f * limit, 0.1f));
    // Force for one driven wheel: a torque of 300 at full throttle through ratios 3 and 4, on a
    // 0.35 radius and two driven wheels, gives about 5143 before the governor.
    float force = driven > 0 ? Torque(engineRpm_) * throttle * ratio * finalDriveRatio / radius /
                                   static_cast<float>(driven) * governor
                             : 0.0f;
    if (reversing_) force = -force;

    float weight = body.Mass() * 9.81f;
    float brakeForce = reversing_ ? 0.0f : brakeTorque * brake_ / radius;
    // Rolling resistance acts only with both pedals released. A mass of 1000 and a resistance of
    // 0.02 over four wheels slow each wheel with about 49.
    float coast = accel_ <= 0.01f && brake_ <= 0.01f
                      ? rollingResistance * weight / std::max<size_t>(1, wheels_.size())
                      : 0.0f;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        VehicleWheel& w = *wheels_[i];
        int index = static_cast<int>(i);
        bool held = w.handbrake && ebrake_ > 0.01f;
        v.applyEngineForce(w.driven && !held ? force : 0.0f, index);
        // Bullet's brake value is the largest impulse for one step, not a force, so it is
        // multiplied by the step time.
        float brakeImpulse = (brakeForce + coast) * step;
        if (held) brakeImpulse += emergencyBrakeTorque * ebrake_ / std::max(0.05f, w.radius) * step;
        // The simulation brakes only wheels without engine force.
        v.setBrake(w.driven && !held && force != 0.0f ? 0.0f : brakeImpulse, index);
        v.setSteeringValue(w.steered ? steerAngle_ * Math::Deg2Rad : 0.0f, index);
    }
}

void WheeledVehicle::AfterPhysicsStep(float step) {
    if (!native_ || !simulationEnabled_) return;
    btRaycastVehicle& v = *native_->vehicle;
    Vec3 position = GetTransform().Position();
    // Needs a position from an earlier step, so the first step after a build only records one. The
    // transform must already hold this step's pose. Moving 0.5 in 0.02 seconds reads as 25 per
    // second.
    if (tracking_ && step > 0) velocity_ = (position - lastPosition_) / step;
    lastPosition_ = position;
    tracking_ = true;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        // A wheel can vanish between building and now; its plain pointer must not be touched then.
        // The next BeforePhysicsStep rebuilds without it.
        if (!wheelRefs_[i]) continue;
        VehicleWheel& w = *wheels_[i];
        int index = static_cast<int>(i);
        const btWheelInfo& info = v.getWheelInfo(index);
        // Read the contact before the wheel pose is refreshed: the refresh clears it.
        w.grounded_ = info.m_raycastInfo.m_isInContact;
        w.contactPoint_ = FromBt(info.m_raycastInfo.m_contactPointWS);
        w.contactNormal_ = FromBt(info.m_raycastInfo.m_contactNormalWS);
        // The length can reach twice the rest length, so a wheel at rest reads 0.5. For a rest
        // length of 0.2, a length of 0.4 gives 0 and a length of 0 gives 1.
        float travel = std::max(1e-4f, info.m_suspensionRestLength1);
        w.compression_ =
            Math::Clamp01(1.0f - info.m_raycastInfo.m_suspensionLength / (2.0f * travel));
        // Passing true places the wheel by the chassis pose in the motion state. The references
        // info and t see the refreshed values.
        v.updateWheelTransform(index, true);
        const btTransform& t = info.m_worldTransform;
        // Bullet reports the radians turned in this step: 0.5 in 0.02 seconds is 25 rad/s, or
        // about 239 rpm.
        w.rpm_ = step > 0 ? info.m_deltaRotation / step * kRpmPerRadianPerSecond : 0.0f;
        w.steerAngle_ = static_cast<float>(info.m_steering) * Math::Rad2Deg;
        // The remainder keeps its sign, so a wheel rolled back by 370 degrees reads -10, not 350.
        w.spinAngle_ = static_cast<float>(std::fmod(info.m_rotation * Math::Rad2Deg, 360.0));
        w.worldPosition_ = FromBt(t.getOrigin());
        w.worldRotation_ = FromBt(t.getRotation()).Normalized();
        if (Transform* visual = w.visual.Get())
            visual->SetPositionAndRotation(w.worldPosition_, w.worldRotation_);
    }
}

}  // namespace engine
