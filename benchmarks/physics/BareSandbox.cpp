// The same load with the simulation and path libraries used directly.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <vector>

#include "SandboxLoad.h"
#include "Terrain.h"

namespace physics_bench {

namespace {
constexpr float kPi = 3.14159265f;

// The library's damping for a drag as our bodies set it: the speed shrinks by 1 / (1 + drag * dt)
// each step of dt.
float DampingFor(float drag, float dt = 0.02f) {
    // Bullet multiplies the speed by (1 - damping)^dt in a step, so this solves (1 - damping)^dt =
    // 1 / (1 + drag * dt). A drag of 0.5 at 0.02 s gives 1 / 1.01 per step, 0.608 over 50 steps,
    // and so a damping of about 0.392.
    return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
}

// Closest-hit ray that leaves one object out. The object is dropped in the broadphase filter,
// before any shape test, so it cannot hide a hit behind it.
struct NotMeRay : btCollisionWorld::ClosestRayResultCallback {
    NotMeRay(const btVector3& a, const btVector3& b, const btCollisionObject* me)
        : ClosestRayResultCallback(a, b), me(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != me && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* me;
};

// The same exclusion for a moving shape. A walker's sweep starts inside its own body and would
// otherwise be stopped by it at once.
struct NotMeSweep : btCollisionWorld::ClosestConvexResultCallback {
    NotMeSweep(const btVector3& a, const btVector3& b, const btCollisionObject* me)
        : ClosestConvexResultCallback(a, b), me(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != me && ClosestConvexResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* me;
};

struct NotMeContacts : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Distances are negative where shapes overlap. Starting from 0 means that only real
        // penetration is kept, the deepest one winning.
        if (cp.getDistance() < deepest) deepest = cp.getDistance();
        return 0;
    }
    btScalar deepest = 0;
};

// Finds the ground under a wheel for btRaycastVehicle. The ray starts at the suspension's top,
// close to the car's own box, so the chassis is left out. A null return tells the vehicle that the
// wheel hangs in the air, and the result is then left untouched.
class ChassisRaycaster : public btVehicleRaycaster {
public:
    ChassisRaycaster(btDynamicsWorld& world, btRigidBody* chassis)
        : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        NotMeRay cb(from, to, chassis_);
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        // The vehicle turns this fraction into a suspension length. The ray is rest length plus
        // radius, 0.2 + 0.35 = 0.55 long, so a hit at 0.8 is 0.44 away and leaves 0.09 of
        // suspension above the wheel's centre.
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject));
    }

private:
    btDynamicsWorld& world_;
    btRigidBody* chassis_;
};

// Bullet keeps plain pointers to these parts and frees none of them. Holding them by unique_ptr
// keeps their addresses when a Car moves into the vector, and the order of the members destroys
// the vehicle before the raycaster and the body it uses.
struct Car {
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btBoxShape> box;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<ChassisRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

struct Walker {
    std::unique_ptr<btRigidBody> body;
    // Vertical speed, negative downwards, carried from one step to the next because a kinematic
    // body gets no gravity from the simulation.
    float fall = 0;
};

struct Agent {
    dtPathCorridor corridor;
    float velocity[3] = {0, 0, 0};
    // Index of the next destination; it keeps growing and is taken modulo 4 where it is used.
    int next = 0;
    bool hasPath = false;
};
}  // namespace

// The order of the members matters. The world refers to the dispatcher, broadphase, solver and
// configuration declared before it, and the terrain shape refers to arrays that point into the
// terrain's own vectors, so later members must be destroyed first.
struct BareSandbox::State {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::shared_ptr<engine::CollisionMesh> terrain;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> terrainShape;
    std::unique_ptr<btRigidBody> ground;
    // Bullet takes half sizes, so this is a cube of 0.6. The shapes are shared by all bodies that
    // use them.
    btBoxShape propBox{btVector3(0.3f, 0.3f, 0.3f)};
    btSphereShape propSphere{0.3f};
    // Radius and length of the cylinder between the two round ends, so the capsule is 0.25 + 0.5 +
    // 0.25 = 1 tall.
    btCapsuleShape capsule{0.25f, 0.5f};
    std::vector<std::unique_ptr<btRigidBody>> props;
    std::vector<Car> cars;
    std::vector<Walker> walkers;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    std::vector<std::unique_ptr<Agent>> agents;
    float time = 0;
    int hits = 0;

    ~State() {
        // The bodies are declared after the world and would be destroyed before it, so the world
        // has to let go of them first. Vehicles leave before the bodies they act on.
        for (auto& c : cars) world.removeAction(c.vehicle.get());
        for (auto& c : cars) world.removeRigidBody(c.body.get());
        for (auto& p : props) world.removeRigidBody(p.get());
        for (auto& w : walkers) world.removeRigidBody(w.body.get());
        if (ground) world.removeRigidBody(ground.get());
        dtFreeNavMeshQuery(query);
    }

    // Moves a walker in three sweeps: up by the step height, sideways, then down again. The lift
    // carries it over low edges, and the way down decides whether it stands on something.
    void MoveWalker(Walker& w, const btVector3& motion) {
        btRigidBody& b = *w.body;
        btTransform t = b.getWorldTransform();
        NotMeContacts contacts;
        world.contactTest(&b, contacts);
        auto sweep = [&](const btVector3& delta) {
            btTransform from = t, to = t;
            to.setOrigin(t.getOrigin() + delta);
            NotMeSweep cb(from.getOrigin(), to.getOrigin(), &b);
            world.convexSweepTest(&capsule, from, to, cb);
            // Stops at the first obstacle: a move of 0.1 that hits at fraction 0.6 advances 0.06.
            // The transform t is shared by the sweeps, so the next one starts where this one
            // ended.
            t.setOrigin(t.getOrigin() + delta * (cb.hasHit() ? cb.m_closestHitFraction : 1));
            return cb.hasHit();
        };
        const float stepUp = 0.15f;
        sweep(btVector3(0, stepUp, 0));
        sweep(btVector3(motion.x(), 0, motion.z()));
        // Goes back down by the lift, the fall of this step and another 0.04 that keeps the walker
        // in touch with ground that slopes away. At a fall speed of -1 that is 0.15 + 0.02 + 0.04
        // = 0.21.
        bool grounded = sweep(btVector3(0, motion.y() - stepUp - 0.04f, 0));
        // On the ground a small downward speed remains, so that the next sweep presses against it.
        // In the air the speed grows by 0.4 a step, down to -30 at most.
        w.fall = grounded ? -1.0f : std::max(w.fall - 20 * 0.02f, -30.0f);
        b.setWorldTransform(t);
        // Bullet derives a kinematic body's velocity from the gap between these two transforms.
        // Setting both alike makes the move a placement without velocity.
        b.setInterpolationWorldTransform(t);
        // Rays and sweeps later in this step search by bounding box, which still has the old place
        // until it is updated here.
        world.updateSingleAabb(&b);
    }
};

BareSandbox::BareSandbox(const dtNavMesh* mesh) : s_(std::make_unique<State>()) {
    State& s = *s_;
    s.world.setGravity(btVector3(0, -9.81f, 0));
    s.terrain = MakeTerrain(kMapSize, kMapQuads);
    // Bullet reads the vectors in place and copies nothing, so they must not be resized or freed
    // while the shape lives. The strides are three ints per triangle and one Vec3 per vertex,
    // whose x, y and z have to lie next to each other.
    s.arrays = std::make_unique<btTriangleIndexVertexArray>(
        s.terrain->TriangleCount(), s.terrain->triangles.data(), 3 * int(sizeof(int)),
        int(s.terrain->vertices.size()), &s.terrain->vertices.data()->x, int(sizeof(engine::Vec3)));
    s.terrainShape = std::make_unique<btBvhTriangleMeshShape>(s.arrays.get(), true);
    s.ground = std::make_unique<btRigidBody>(0, nullptr, s.terrainShape.get());
    s.world.addRigidBody(s.ground.get());

    for (int i = 0; i < kProps; ++i) {
        // Rows of ten, 4 apart, with integer division giving the row: prop 37 lands at x = 28 - 18
        // = 10 and z = 12 - 18 = -6.
        float x = (i % 10) * 4.0f - 18, z = (i / 10) * 4.0f - 18;
        btCollisionShape* shape =
            i % 2 ? static_cast<btCollisionShape*>(&s.propBox) : &s.propSphere;
        btVector3 inertia;
        // Bullet does not work out the inertia from shape and mass by itself; with the zero
        // default the prop could not rotate.
        shape->calculateLocalInertia(5, inertia);
        auto body = std::make_unique<btRigidBody>(5, nullptr, shape, inertia);
        body->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(x, TerrainHeight(x, z) + 1.5f, z)));
        body->setSleepingThresholds(0.2f, 0.2f);
        body->setDamping(0, DampingFor(0.05f));  // our bodies' default angular drag
        s.world.addRigidBody(body.get());
        s.props.push_back(std::move(body));
    }

    btRaycastVehicle::btVehicleTuning tuning;
    for (int i = 0; i < kCars; ++i) {
        Car car;
        car.box = std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.0f));
        car.shape = std::make_unique<btCompoundShape>();
        // A Bullet body's origin is its centre of mass. The compound shape lifts the box 0.6 above
        // it, the same gap as between the other sandbox's box centre at 0.3 and centre of mass at
        // -0.3.
        car.shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.6f, 0)),
                                 car.box.get());
        btVector3 inertia;
        car.shape->calculateLocalInertia(1000, inertia);
        car.body = std::make_unique<btRigidBody>(1000, nullptr, car.shape.get(), inertia);
        float a = i * (2 * kPi / kCars);
        btVector3 at(std::sin(a) * 80, 0, std::cos(a) * 80);
        at.setY(TerrainHeight(at.x(), at.z()) + 1.0f - 0.3f);
        // The cars stand on a circle of radius 80 and are turned a quarter further than their
        // angle, so they face along it: the first is at z = 80 and looks towards +x.
        car.body->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), a + kPi / 2), at));
        // Engine forces do not wake a sleeping body, so the car must not fall asleep.
        car.body->setActivationState(DISABLE_DEACTIVATION);
        car.body->setDamping(0, DampingFor(0.5f));  // the car's angular drag
        s.world.addRigidBody(car.body.get());
        car.raycaster = std::make_unique<ChassisRaycaster>(s.world, car.body.get());
        car.vehicle =
            std::make_unique<btRaycastVehicle>(tuning, car.body.get(), car.raycaster.get());
        car.vehicle->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 4; ++w) {
            // Wheels 0 and 1 are at the front and odd ones on the +x side; Step relies on this
            // numbering. The point is the top of the suspension: 0.3 less the rest length of 0.2
            // puts the wheel's centre 0.1 above the centre of mass.
            btVector3 connection(w % 2 ? 0.8f : -0.8f, 0.3f, w < 2 ? 1.4f : -1.4f);
            btWheelInfo& info = car.vehicle->addWheel(
                connection, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.2f, 0.35f, tuning, w < 2);
            info.m_suspensionStiffness = 30;
            info.m_wheelsDampingRelaxation = 2.3f;
            info.m_wheelsDampingCompression = 4.4f;
            info.m_frictionSlip = 2;
            info.m_rollInfluence = 0.1f;
            // In centimetres, unlike the lengths above: 20 equals the rest length of 0.2, so the
            // suspension can close completely.
            info.m_maxSuspensionTravelCm = 20;
            info.m_maxSuspensionForce = 1e9f;
        }
        s.world.addAction(car.vehicle.get());
        s.cars.push_back(std::move(car));
    }

    for (int i = 0; i < kCharacters; ++i) {
        float a = i * (2 * kPi / kCharacters);
        btVector3 at(std::sin(a) * 40, 0, std::cos(a) * 40);
        at.setY(TerrainHeight(at.x(), at.z()) + 1.0f);
        Walker w;
        w.body = std::make_unique<btRigidBody>(0, nullptr, &s.capsule);
        // Kinematic bodies push the props but are not moved by the solver; MoveWalker alone places
        // them.
        w.body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        w.body->setActivationState(DISABLE_DEACTIVATION);
        w.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        s.world.addRigidBody(w.body.get());
        s.walkers.push_back(std::move(w));
    }

    s.query = dtAllocNavMeshQuery();
    s.query->init(mesh, 4096);
    for (int i = 0; i < kAgents; ++i) {
        auto agent = std::make_unique<Agent>();
        agent->corridor.init(512);
        float pos[3] = {i * 6.0f - 12, 0, 30};
        pos[1] = TerrainHeight(pos[0], pos[2]);
        const float extents[3] = {2, 4, 2};
        dtPolyRef ref = 0;
        float nearest[3];
        // The corridor has to start on a polygon, so the position is moved to the nearest point of
        // the mesh within 2 sideways and 4 up or down.
        s.query->findNearestPoly(pos, extents, &s.filter, &ref, nearest);
        agent->corridor.reset(ref, nearest);
        agent->next = i;
        s.agents.push_back(std::move(agent));
    }
    // Three simulated seconds, so that the props have dropped and the cars are moving before a
    // caller measures.
    for (int i = 0; i < 150; ++i) Step();
}

BareSandbox::~BareSandbox() = default;

void BareSandbox::Step() {
    State& s = *s_;
    const float dt = 0.02f;
    s.time += dt;
    for (auto& car : s.cars) {
        btVector3 v = car.body->getLinearVelocity();
        // 0.4 of 6000 is 2400 of force on each of the two rear wheels, cut off once the car does
        // 15.
        float force = v.length() < 15 ? 0.4f * 6000 : 0;
        for (int w = 0; w < 4; ++w) {
            car.vehicle->applyEngineForce(w >= 2 ? force : 0, w);
            // A quarter of a 30 degree lock is 7.5 degrees, or about 0.131 radians, on the front
            // wheels.
            car.vehicle->setSteeringValue(w < 2 ? 0.25f * 30 * kPi / 180 : 0, w);
        }
    }
    for (size_t i = 0; i < s.walkers.size(); ++i) {
        Walker& w = s.walkers[i];
        // Turning at 0.5 radians a second while walking at 5 gives a circle of radius 10. The
        // index spreads the walkers' headings one radian apart.
        float heading = s.time * 0.5f + static_cast<float>(i);
        btVector3 motion(std::sin(heading) * 5 * dt, w.fall * dt, std::cos(heading) * 5 * dt);
        s.MoveWalker(w, motion);
        btVector3 eye = w.body->getWorldTransform().getOrigin() + btVector3(0, 0.5f, 0);
        for (int r = 0; r < kRaysPerCharacter; ++r) {
            float a = r * (2 * kPi / kRaysPerCharacter);
            // The rays fan out evenly and tilt down a little; after normalizing, a full length of
            // 50 drops about 9.8.
            btVector3 dir = btVector3(std::sin(a), -0.2f, std::cos(a)).normalized();
            btCollisionWorld::ClosestRayResultCallback cb(eye, eye + dir * 50);
            s.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
            if (cb.hasHit()) ++s.hits;
        }
    }
    static const float places[4][3] = {{20, 0, 20}, {-20, 0, 25}, {-25, 0, -20}, {25, 0, -25}};
    for (auto& agent : s.agents) {
        float corners[4 * 3];
        unsigned char flags[4];
        dtPolyRef refs[4];
        int n = agent->corridor.findCorners(corners, flags, refs, 4, s.query, &s.filter);
        const float* pos = agent->corridor.getPos();
        float dx = n ? corners[0] - pos[0] : 0, dz = n ? corners[2] - pos[2] : 0;
        float d = std::sqrt(dx * dx + dz * dz);
        // A new path is needed at the start and when the last corner is within 0.5. Without
        // corners d is 0, so that case ends here too and the division by d below has a corner to
        // aim at.
        if (!agent->hasPath || (n <= 1 && d < 0.5f)) {
            const float extents[3] = {20, 40, 20};
            dtPolyRef end = 0;
            float endPos[3];
            s.query->findNearestPoly(places[agent->next++ % 4], extents, &s.filter, &end, endPos);
            dtPolyRef path[512];
            int count = 0;
            s.query->findPath(agent->corridor.getFirstPoly(), end, pos, endPos, &s.filter, path,
                              &count, 512);
            agent->corridor.setCorridor(endPos, path, count);
            agent->hasPath = true;
            // Walking starts with the next step, since the corners found above belong to the old
            // path.
            continue;
        }
        // At most 0.07 a step, and not beyond the corner.
        float step = std::min(3.5f * dt, d);
        float next[3] = {pos[0] + dx / d * step, pos[1], pos[2] + dz / d * step};
        agent->corridor.movePosition(next, s.query, &s.filter);
        float h;
        s.query->getPolyHeight(agent->corridor.getFirstPoly(), agent->corridor.getPos(), &h);
    }
    // Zero substeps make Bullet advance by exactly dt in one go, with no accumulated time and no
    // interpolation.
    s.world.stepSimulation(dt, 0);
}

}  // namespace physics_bench
