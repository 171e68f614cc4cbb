/*
 * Builds the entities that the physics tests are made of. Each helper creates an entity in the
 * fixture's world, places it and then adds its collider, so the collider never appears at the
 * origin first. Crates and floors are boxes underneath.
 */
#include "PhysicsFixture.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

namespace physics_test {

using namespace engine;

TR_REGISTER_COMPONENT(ContactLog)

int ContactLog::Count(const std::string& event) const {
    // Counts exact matches of the whole text, so the other entity's name must be included.
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

Entity* PhysicsTest::Box(const std::string& name, const Vec3& position, const Vec3& size,
                         bool trigger) {
    Entity* e = world.CreateEntity(name);
    e->GetTransform().SetPosition(position);
    auto* box = e->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return e;
}

Entity* PhysicsTest::Sphere(const std::string& name, const Vec3& position, float radius,
                            bool trigger) {
    Entity* e = world.CreateEntity(name);
    e->GetTransform().SetPosition(position);
    auto* sphere = e->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetTrigger(trigger);
    return e;
}

Entity* PhysicsTest::Crate(const std::string& name, const Vec3& position, const Vec3& size,
                           float mass) {
    Entity* e = Box(name, position, size);
    // The body is added after the box and takes over the collider already there.
    e->AddComponent<Rigidbody>()->SetMass(mass);
    return e;
}

Entity* PhysicsTest::Floor(float halfSize) {
    // The box is 1 thick and centred at -0.5, which puts its top at 0.
    return Box("Floor", Vec3(0, -0.5f, 0), Vec3(halfSize * 2, 1, halfSize * 2));
}

CharacterController* PhysicsTest::Character(const std::string& name, const Vec3& feet, float radius,
                                            float height) {
    Entity* e = world.CreateEntity(name);
    e->GetTransform().SetPosition(feet);
    auto* cc = e->AddComponent<CharacterController>();
    cc->SetRadius(radius);
    cc->SetHeight(height);
    // Raising the centre by half the height puts the entity's origin at the feet: a height of 1.8
    // gives 0.9.
    cc->SetCenter(Vec3(0, height * 0.5f, 0));
    return cc;
}

}  // namespace physics_test
