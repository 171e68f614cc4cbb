/*
 * Gives every physics test its own world, stepped by hand, together with small scene builders and
 * a recorder for contacts. A test builds entities, attaches the recorder where it wants to listen,
 * advances with Steps and then reads the recorded lists. The world is made current on
 * construction, so that static engine calls which take no world reach it.
 */
#pragma once
// A world with helpers to build small physics scenes, and a component that writes down every
// contact callback it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsListeners.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// Writes "trigger-enter:Other", "collision-exit:Other", ... into `events`.
class ContactLog : public engine::Component,
                   public engine::ITriggerListener,
                   public engine::ICollisionListener {
    TR_COMPONENT(ContactLog, engine::Component)
public:
    std::vector<std::string> events;
    std::vector<engine::Collision> collisions;
    // Filled together with `events` and `otherTags`, one entry per callback, so the same index
    // describes the same event in all three.
    std::vector<bool> otherWasTrigger;
    std::vector<std::string> otherTags;

    void OnTriggerEnter(engine::Collider& other) override { Note("trigger-enter", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("trigger-exit", other); }
    void OnCollisionEnter(const engine::Collision& c) override {
        // Stored as a copy, so tests can look at contacts and velocities after the step is over.
        // Exits are not stored, so an index into `collisions` counts enters only and can differ
        // from the index in `events`.
        collisions.push_back(c);
        Note("collision-enter", *c.collider);
    }
    void OnCollisionExit(const engine::Collision& c) override {
        Note("collision-exit", *c.collider);
    }
    int Count(const std::string& event) const;
    void Clear() {
        events.clear();
        collisions.clear();
        otherWasTrigger.clear();
        otherTags.clear();
    }

private:
    // Name, trigger state and tag are read at the moment of the callback. Later changes to the
    // other entity do not alter the record.
    void Note(const std::string& what, engine::Collider& other) {
        events.push_back(what + ":" + other.GetEntity().name);
        otherWasTrigger.push_back(other.IsTrigger());
        otherTags.push_back(other.GetEntity().tag);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    explicit PhysicsTest(engine::WorldOptions options = {}) : world(std::move(options)) {
        world.MakeCurrent();
    }
    // Tests can still write Physics::Raycast for the engine class, because a name before :: is
    // never looked up as a function.
    engine::PhysicsWorld& Physics() { return *engine::PhysicsWorld::Of(world); }

    engine::Entity* Box(const std::string& name, const engine::Vec3& position,
                        const engine::Vec3& size, bool trigger = false);
    engine::Entity* Sphere(const std::string& name, const engine::Vec3& position, float radius,
                           bool trigger = false);
    // A box with a dynamic body.
    engine::Entity* Crate(const std::string& name, const engine::Vec3& position,
                          const engine::Vec3& size, float mass = 1);
    // A wide static floor with its top at y = 0.
    engine::Entity* Floor(float halfSize = 50);
    engine::CharacterController* Character(const std::string& name, const engine::Vec3& feet,
                                           float radius = 0.5f, float height = 2.0f);

    // Frames of exactly one physics step each.
    void Steps(int count) {
        // Fifty steps make one second, the figure behind the times in the tests.
        for (int i = 0; i < count; ++i) world.Step(0.02);
    }

    engine::World world;
};

}  // namespace physics_test
