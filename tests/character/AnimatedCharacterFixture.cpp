/*
 * Builds a playable test character around the model in the shipped PlayerPrefab template, so
 * animation tests run on the real hierarchy and clips. SetUp assembles the template's JSON from
 * that model, three test guns and the character's components, and registers it with the test
 * world. SpawnAnimated then creates a character and puts a ClipEventProbe on its model, which
 * records the clip events that arrive. Hold switches guns by hand, and the remaining helpers find
 * the animator, the probe and the current states from the motor.
 */
#include "AnimatedCharacterFixture.h"

#include <algorithm>

#include "character/AnimationsEventsHandler.h"
#include "character/CharacterAnimation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "weapons/PlayerWeaponManager.h"

namespace chartest {

TR_REGISTER_COMPONENT(ClipEventProbe)

using namespace engine;

void ClipEventProbe::Reflect(TypeBuilder<ClipEventProbe>& t) {
    // Beside the model's own handler: every component with a handler hears the event.
    t.Method("ShootEvent", &ClipEventProbe::ShootEvent)
        .Method("MeleeAttackEvent", &ClipEventProbe::MeleeAttackEvent)
        .Method("ShootCycleEnded", &ClipEventProbe::ShootCycleEnded)
        .Method("OnReloadFinished", &ClipEventProbe::OnReloadFinished)
        .Method("ThrowGrenadeAnimEvent", &ClipEventProbe::ThrowGrenadeAnimEvent)
        .Method("ThrowGrenadeFinished", &ClipEventProbe::ThrowGrenadeFinished);
}

int ClipEventProbe::Count(const std::string& name) const {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
}

// Adds one entry to each list, so the same index gives an event and whether the grenade was
// switched on when it arrived. The path starts below the model, because the probe sits there and
// not on the character's root. A grenade that is not found counts as not shown.
void ClipEventProbe::Note(const std::string& name) {
    events.push_back(name);
    Transform* g = GetEntity().GetTransform().Find("Arms/ArmR/HandR/GrenadePivot/Grenade");
    grenadeShown.push_back(g && g->GetEntity().ActiveSelf());
}

namespace {
// Reads the template from the current world's content folder, so a World has to be current. A file
// that cannot be parsed fails the test and yields an empty list.
std::string ShippedModelChildren() {
    JsonDocument doc;
    std::string error;
    std::string path = World::Current()->ContentDir() + "/templates/PlayerPrefab.json";
    if (!Json::ParseFile(path, doc, &error)) {
        ADD_FAILURE() << path << ": " << error;
        return "[]";
    }
    const JsonValue* children = Json::Find(doc, "children");
    return children ? Json::Write(*children) : "[]";
}

// Writes one gun as JSON, switched off until Hold picks it. The name is inserted without escaping,
// so it has to be plain text.
std::string Gun(const std::string& name, int pose, bool loop, bool cycle) {
    return R"({"name": ")" + name + R"(", "active": false, "components": [{"type": "TestWeapon",
        "weaponIndexForAnimator": )" +
           std::to_string(pose) + R"(, "isLoopShooting": )" + (loop ? "true" : "false") +
           R"(, "hasShootCycle": )" + (cycle ? "true" : "false") + R"(}]})";
}
}  // namespace

std::string AnimatedCharacterJson(const std::string& extraRootComponents) {
    std::string children = ShippedModelChildren();
    // The test guns sit beside the model; the manager finds them in its container.
    children.pop_back();
    // The list's closing bracket was just removed, so this adds a comma, the Guns entry and a new
    // bracket.
    children += R"(, {"name": "Guns", "children": [)" + Gun("Pistol", 0, false, false) + ", " +
                Gun("Rifle", 1, true, false) + ", " + Gun("Minigun", 2, true, true) + "]}]";
    // The extra components are inserted directly after the last one's closing brace, so text that
    // is not empty has to begin with a comma.
    return R"({"components": [
        {"type": "CharacterController", "radius": 0.5, "height": 2, "center": [0, 1, 0]},
        {"type": "CharacterMotor", "Arms": "Model/Arms", "bodyContainer": "Model/Body",
         "FPSCameraPosition": "Model/Arms/FPSCameraPosition", "shadowPlane": "Shadow"},
        {"type": "TestLife"},
        {"type": "PlayerWeaponManager", "InActiveGunsContainer": "Guns"},
        {"type": "CharacterAnimation",
         "grenade": "Model/Arms/ArmR/HandR/GrenadePivot/Grenade"})" +
           extraRootComponents + R"(],
      "children": )" +
           children + "}";
}

void AnimatedCharacterTest::SetUp() {
    CharacterTest::SetUp();
    // ShippedModelChildren asks for World::Current(), so the test's world is put in scope before
    // the JSON is built.
    World::Scope scope(world);
    ASSERT_TRUE(world.Templates().AddFromJson("AnimatedCharacter", AnimatedCharacterJson()));
}

// Gives null if the template cannot be instantiated. A character without a Model child is still
// returned, but has no probe.
game::CharacterMotor* AnimatedCharacterTest::SpawnAnimated(Vec3 feet) {
    InstantiateParams params;
    params.position = feet;
    Entity* e = world.InstantiateTemplate("AnimatedCharacter", params);
    if (!e) return nullptr;
    Transform* model = e->GetTransform().Find("Model");
    if (model) model->GetEntity().AddComponent<ClipEventProbe>();
    return e->GetComponent<game::CharacterMotor>();
}

// Gives null, and changes nothing, when the character has no gun of that name. Otherwise the old
// gun is switched off and the new one on, and CurrentWeapon is set before WeaponSwitched is
// invoked, so listeners already find the new weapon in the manager.
TestWeapon* AnimatedCharacterTest::Hold(game::CharacterMotor* motor, const std::string& gun) {
    Transform* t = motor->GetTransform().Find("Guns/" + gun);
    if (!t) return nullptr;
    auto* weapon = t->GetEntity().GetComponent<TestWeapon>();
    auto* manager = motor->GetEntity().GetComponent<game::PlayerWeaponManager>();
    if (game::BaseWeaponScript* old = manager->CurrentWeapon.Get())
        old->GetEntity().SetActive(false);
    t->GetEntity().SetActive(true);
    manager->CurrentWeapon = weapon;
    manager->WeaponSwitched.Invoke(weapon);
    return weapon;
}

Animator* AnimatedCharacterTest::AnimatorOf(game::CharacterMotor* motor) {
    return motor->GetEntity().GetComponentInChildren<Animator>(true);
}

game::CharacterAnimation* AnimatedCharacterTest::AnimationOf(game::CharacterMotor* motor) {
    return motor->GetEntity().GetComponent<game::CharacterAnimation>();
}

ClipEventProbe* AnimatedCharacterTest::ProbeOf(game::CharacterMotor* motor) {
    return motor->GetEntity().GetComponentInChildren<ClipEventProbe>(true);
}

// The layer is looked up by name, so the test does not depend on its position. BaseState uses
// index 0, the first layer.
std::string AnimatedCharacterTest::TopState(game::CharacterMotor* motor) {
    Animator* a = AnimatorOf(motor);
    return a->CurrentStateName(a->GetLayerIndex("TopLayer"));
}

std::string AnimatedCharacterTest::BaseState(game::CharacterMotor* motor) {
    return AnimatorOf(motor)->CurrentStateName(0);
}

}  // namespace chartest
