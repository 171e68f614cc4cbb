/*
 * Sets up a bare world for character tests: SetUp silences the log, makes the world current and
 * registers the character template, and the helpers then place ground, walls, characters and a
 * match controller in it. Spawn relies on that template being registered. The echo setting is
 * shared beyond the fixture, so TearDown turns it on again.
 */
#include "CharacterFixture.h"

#include "character/JetPack.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "match/GameController.h"

namespace chartest {

TR_REGISTER_COMPONENT(TestLife)

float TestLife::HP() const {
    // Reads the health from the motor on the same entity and does not check for it, so a TestLife
    // must sit beside a CharacterMotor.
    return GetEntity().GetComponent<game::CharacterMotor>()->HP();
}

using namespace engine;

// The extra components are spliced in right after the motor's entry, so non-empty text has to
// begin with a comma to keep the JSON valid.
std::string CharacterTemplateJson(const std::string& extraComponents) {
    // The capsule's feet are at the object's origin: 2 units tall, centre 1 up, before the
    // character's own scale of 0.5.
    return R"({"components": [
        {"type": "CharacterController", "radius": 0.5, "height": 2, "center": [0, 1, 0]},
        {"type": "TestLife"},
        {"type": "CharacterMotor", "Arms": "Arms", "bodyContainer": "Body",
         "FPSCameraPosition": "Arms/Head", "shadowPlane": "Shadow"})" +
           extraComponents + R"(],
      "children": [
        {"name": "Arms", "position": [0, 1.5, 0], "children": [{"name": "Head"}]},
        {"name": "Body"},
        {"name": "JetPack", "position": [0, 1.2, -0.4],
         "components": [{"type": "JetPack", "jetFlames": ["JetPack/Flame"]}],
         "children": [{"name": "Flame", "components": [
             {"type": "ParticleSystem", "playOnAwake": false}]}]},
        {"name": "Shadow", "components": []}]})";
}

void AddCharacterTemplate(World& world, const std::string& name,
                          const std::string& extraComponents) {
    World::Scope scope(world);
    world.Templates().AddFromJson(name, CharacterTemplateJson(extraComponents));
}

void CharacterTest::SetUp() {
    Log::SetEcho(false);
    world.MakeCurrent();
    AddCharacterTemplate(world);
}

void CharacterTest::TearDown() {
    Log::SetEcho(true);
}

Entity* CharacterTest::Ground(float topY, Vec3 centre, Vec3 size) {
    Entity* e = world.CreateEntity("Ground");
    // Places the box by its upper face: with topY 0 and a height of 1 its centre lies at -0.5. The
    // y of centre is ignored.
    e->GetTransform().SetPosition({centre.x, topY - size.y / 2, centre.z});
    e->AddComponent<BoxCollider>()->SetSize(size);
    return e;
}

Entity* CharacterTest::Wall(Vec3 centre, Vec3 size) {
    Entity* e = world.CreateEntity("Wall");
    e->GetTransform().SetPosition(centre);
    e->AddComponent<BoxCollider>()->SetSize(size);
    return e;
}

game::CharacterMotor* CharacterTest::Spawn(Vec3 feet, float yaw) {
    InstantiateParams params;
    params.position = feet;
    params.rotation = Quat::Euler(0, yaw, 0);
    Entity* e = world.InstantiateTemplate("TestCharacter", params);
    // Null when the template could not be instantiated, so callers can assert on the result.
    return e ? e->GetComponent<game::CharacterMotor>() : nullptr;
}

game::GameController* CharacterTest::Match(game::CharacterMotor* ours, game::CameraMode mode) {
    Entity* e = world.CreateEntity("GameController");
    e->AddComponent<NetworkView>();
    auto* controller = e->AddComponent<game::GameController>();
    controller->cameraMode = mode;
    // Without a character of ours the controller keeps its OurPlayer as it was created.
    if (ours) controller->OurPlayer = LifeOf(ours);
    return controller;
}

TestLife* CharacterTest::LifeOf(game::CharacterMotor* motor) {
    return motor->GetEntity().GetComponent<TestLife>();
}

game::JetPack* CharacterTest::JetPackOf(game::CharacterMotor* motor) {
    return motor->myJetPack.Get();
}

int CharacterTest::StepUntilGrounded(game::CharacterMotor* motor, int maxFrames) {
    // Steps before checking, so a character already on the ground still gives 1, and -1 means it
    // never landed within maxFrames.
    for (int i = 1; i <= maxFrames; ++i) {
        Step();
        if (motor->IsGrounded()) return i;
    }
    return -1;
}

}  // namespace chartest
