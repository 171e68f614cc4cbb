#pragma once
// The game's own character model (the children of content/templates/PlayerPrefab.json, with its
// animator asset) on a test character: motor, life, animation, weapon manager and three test
// guns (a pistol, a rifle and a minigun pose), plus a probe on the model that notes every clip
// event it hears, in order.
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "TestWeapon.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Animator;
}
namespace game {
class CharacterAnimation;
class PlayerWeaponManager;
}  // namespace game

namespace chartest {

// Notes the clip events of the model, with whether the hand grenade showed at each.
class ClipEventProbe : public engine::Component {
    TR_COMPONENT(ClipEventProbe, engine::Component)
public:
    std::vector<std::string> events;
    std::vector<bool> grenadeShown;
    static void Reflect(engine::TypeBuilder<ClipEventProbe>& t);
    int Count(const std::string& name) const;

    void ShootEvent() { Note("ShootEvent"); }
    void MeleeAttackEvent() { Note("MeleeAttackEvent"); }
    void ShootCycleEnded() { Note("ShootCycleEnded"); }
    void OnReloadFinished() { Note("OnReloadFinished"); }
    void ThrowGrenadeAnimEvent() { Note("ThrowGrenadeAnimEvent"); }
    void ThrowGrenadeFinished() { Note("ThrowGrenadeFinished"); }

private:
    void Note(const std::string& name);
};

// The template of an animated character, `extraRootComponents` added on its root.
std::string AnimatedCharacterJson(const std::string& extraRootComponents = "");

class AnimatedCharacterTest : public CharacterTest {
protected:
    void SetUp() override;

    game::CharacterMotor* SpawnAnimated(engine::Vec3 feet = {});
    // Puts one of the test guns ("Pistol", "Rifle", "Minigun") in the character's hands.
    TestWeapon* Hold(game::CharacterMotor* motor, const std::string& gun);

    static engine::Animator* AnimatorOf(game::CharacterMotor* motor);
    static game::CharacterAnimation* AnimationOf(game::CharacterMotor* motor);
    static ClipEventProbe* ProbeOf(game::CharacterMotor* motor);
    static std::string TopState(game::CharacterMotor* motor);
    static std::string BaseState(game::CharacterMotor* motor);
};

}  // namespace chartest
