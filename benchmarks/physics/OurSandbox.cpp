/*
 * Builds the benchmark's scene from the engine's own components and advances it by hand. The
 * constructor creates terrain, props, cars, characters and agents in that order, builds the
 * navigation mesh with a timer around it, and runs a warm-up through the world's normal step.
 * After that Step drives only the parts under load: the clock, the driver that steers cars and
 * characters, the physics step and the agents. The driver and the agents' components belong to the
 * world; the sandbox keeps plain pointers to call them directly.
 */
#include <chrono>
#include <cmath>

#include "SandboxLoad.h"
#include "Terrain.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VehicleWheel.h"
#include "engine/physics/WheeledVehicle.h"
#include "engine/scene/TemplateLibrary.h"

using namespace engine;

namespace physics_bench {

namespace {

// The figures mirror the car built directly on Bullet. The box is given in full sizes, twice the
// half sizes used there, and the positions are relative to the car's origin, not to its centre of
// mass 0.3 below it.
const char* kCar = R"({
  "name": "Car",
  "components": [
    {"type": "Rigidbody", "mass": 1000, "centerOfMass": [0, -0.3, 0], "angularDrag": 0.5},
    {"type": "BoxCollider", "size": [1.8, 0.6, 4], "center": [0, 0.3, 0]},
    {"type": "WheeledVehicle", "topSpeed": 15}
  ],
  "children": [
    {"name": "FL", "position": [-0.8, -0.2, 1.4], "components": [{"type": "VehicleWheel", "steered": true, "driven": false}]},
    {"name": "FR", "position": [0.8, -0.2, 1.4], "components": [{"type": "VehicleWheel", "steered": true, "driven": false}]},
    {"name": "RL", "position": [-0.8, -0.2, -1.4], "components": [{"type": "VehicleWheel", "handbrake": true}]},
    {"name": "RR", "position": [0.8, -0.2, -1.4], "components": [{"type": "VehicleWheel", "handbrake": true}]}
  ]
})";

// Drives the cars, walks the characters in circles with the motor's gravity and casts each
// character's rays, every fixed step.
class SandboxDriver : public Component {
    TR_COMPONENT(SandboxDriver, Component)
public:
    std::vector<CharacterController*> characters;
    // Vertical speed per character, parallel to characters: both grow together in the constructor
    // and share the index i.
    std::vector<float> fall;
    std::vector<WheeledVehicle*> cars;
    int hits = 0;

    void FixedUpdate() override {
        float dt = 0.02f;
        // Reads the world's fixed time, so whoever calls this has to advance the clock first or
        // the headings stand still.
        float t = static_cast<float>(GetWorld().GetTime().fixedTime);
        for (WheeledVehicle* car : cars) {
            car->SetAccel(0.4f);
            car->SetSteer(0.25f);
        }
        for (size_t i = 0; i < characters.size(); ++i) {
            CharacterController* cc = characters[i];
            float heading = t * 0.5f + static_cast<float>(i);
            Vec3 walk(std::sin(heading) * 5, 0, std::cos(heading) * 5);
            // A grounded character keeps a speed of -1 to stay pressed to the ground. In the air
            // it gains 0.4 a step, so from -1 the second airborne step is at -1.8, and it stops at
            // -30.
            fall[i] = cc->IsGrounded() ? -1.0f : std::max(fall[i] - 20 * dt, -30.0f);
            // Move takes a distance, so the speeds are scaled by dt: walking at 5 comes to 0.1 a
            // step.
            cc->Move(Vec3(walk.x, fall[i], walk.z) * dt);
            Vec3 eye = cc->GetTransform().Position() + Vec3(0, 1, 0);
            for (int r = 0; r < kRaysPerCharacter; ++r) {
                float a = r * (2 * Math::Pi / kRaysPerCharacter);
                Vec3 dir(std::sin(a), -0.2f, std::cos(a));
                if (Physics::Raycast(eye, dir, nullptr, 50)) ++hits;
            }
        }
    }
};
TR_REGISTER_COMPONENT(SandboxDriver)

// Sends its agent to the next of a fixed list of places whenever it arrives.
class Wanderer : public Component {
    TR_COMPONENT(Wanderer, Component)
public:
    // Differs between agents, so that they do not all head for the same place; agent 5 would start
    // with place 5 % 4 = 1.
    int next = 0;
    void Update() override {
        auto* agent = GetComponent<NavMeshAgent>();
        // Without a path the test fails as well, so the first call sends the agent off.
        if (agent->HasPath() && agent->RemainingDistance() > 0.5f) return;
        static const Vec3 places[] = {{20, 0, 20}, {-20, 0, 25}, {-25, 0, -20}, {25, 0, -25}};
        agent->SetDestination(places[next++ % 4]);
    }
};
TR_REGISTER_COMPONENT(Wanderer)

}  // namespace

OurSandbox::OurSandbox() {
    World::Scope scope(world_);
    Entity* map = world_.CreateEntity("Map");
    map->AddComponent<MeshCollider>()->SetMesh(MakeTerrain(kMapSize, kMapQuads));

    for (int i = 0; i < kProps; ++i) {
        float x = (i % 10) * 4.0f - 18, z = (i / 10) * 4.0f - 18;
        Entity* prop = world_.CreateEntity("Prop");
        prop->GetTransform().SetPosition({x, TerrainHeight(x, z) + 1.5f, z});
        if (i % 2)
            prop->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
        else
            prop->AddComponent<SphereCollider>()->SetRadius(0.3f);
        prop->AddComponent<Rigidbody>()->SetMass(5);
    }

    world_.Templates().AddFromJson("Car", kCar);
    Entity* driverObject = world_.CreateEntity("Driver");
    auto* driver = driverObject->AddComponent<SandboxDriver>();
    // Kept so that Step can call the driver itself instead of going through the whole world.
    driver_ = driver;
    for (int i = 0; i < kCars; ++i) {
        float a = i * (2 * Math::Pi / kCars);
        Vec3 at(std::sin(a) * 80, 0, std::cos(a) * 80);
        at.y = TerrainHeight(at.x, at.z) + 1.0f;
        InstantiateParams params;
        params.position = at;
        // Euler takes degrees. The extra 90 turns the car along the circle: at a quarter of the
        // way round, x = 80, the yaw is 180 and the car faces -z.
        params.rotation = Quat::Euler(0, a * Math::Rad2Deg + 90, 0);
        driver->cars.push_back(
            world_.InstantiateTemplate("Car", params)->GetComponent<WheeledVehicle>());
    }
    for (int i = 0; i < kCharacters; ++i) {
        float a = i * (2 * Math::Pi / kCharacters);
        Vec3 at(std::sin(a) * 40, 0, std::cos(a) * 40);
        at.y = TerrainHeight(at.x, at.z) + 0.5f;
        Entity* e = world_.CreateEntity("Player");
        e->GetTransform().SetPosition(at);
        e->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
        auto* cc = e->AddComponent<CharacterController>();
        cc->SetCenter({0, 1, 0});
        driver->characters.push_back(cc);
        driver->fall.push_back(0);
    }

    NavMeshSettings nav;
    nav.cellSize = 0.3f;
    nav.cellHeight = 0.15f;
    // The settings have to be in place before EnsureMesh builds from them; the timer covers the
    // build alone.
    NavigationWorld::Of(world_)->SetSettings(nav);
    auto start = std::chrono::steady_clock::now();
    NavigationWorld::Of(world_)->EnsureMesh();
    navMeshBuildSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (int i = 0; i < kAgents; ++i) {
        Entity* e = world_.CreateEntity("Zombie");
        float x = i * 6.0f - 12, z = 30;
        e->GetTransform().SetPosition({x, TerrainHeight(x, z), z});
        // The agent goes in ahead of its Wanderer, and Step updates in this order, so a new
        // destination takes effect in the following step.
        walkers_.push_back(e->AddComponent<NavMeshAgent>());
        walkers_.push_back(e->AddComponent<Wanderer>());
        // The cast holds only because the Wanderer was added on the line before; keep the two
        // together.
        static_cast<Wanderer*>(walkers_.back())->next = i;
    }
    // Let the props land and the cars get going before measuring.
    for (int i = 0; i < 150; ++i) world_.Step(0.02);
}

void OurSandbox::Step() {
    // Makes this world the current one for the calls below, some of which, such as
    // Physics::Raycast, take no world as an argument.
    World::Scope scope(world_);
    TimeState& t = world_.GetTime();
    // The clock moves before the driver runs, since the driver derives the headings from
    // fixedTime. The inFixedStep flag covers the driver and the physics, and is lowered again for
    // the agents' ordinary updates.
    t.time += 0.02;
    t.fixedTime += 0.02;
    t.deltaTime = 0.02;
    t.inFixedStep = true;
    driver_->FixedUpdate();
    PhysicsWorld::Of(world_)->OnFixedStep(0.02);
    t.inFixedStep = false;
    for (Component* c : walkers_) c->Update();
}

const dtNavMesh* OurSandbox::NavMesh() const {
    // The lookup needs a world it may change, hence the cast. The mesh stays with the navigation
    // world, so the pointer must not be used after this sandbox is gone.
    return NavigationWorld::Of(const_cast<World&>(world_))->Mesh();
}

}  // namespace physics_bench
