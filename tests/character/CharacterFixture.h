#pragma once
// Small worlds for the character's tests: a ground box, a player character built from a test
// template (capsule, arms, body, jetpack with a flame, blob shadow), a stand-in that gives it a
// team without a network view, and a match controller whose local player is that character.
#include <gtest/gtest.h>

#include <string>

#include "character/CharacterMotor.h"
#include "core/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "match/CameraMode.h"
#include "match/IMatchCharacter.h"

namespace game {
class GameController;
class JetPack;
}  // namespace game

namespace chartest {

inline constexpr double kFrame = 1.0 / 60.0;

// The team of a test character in a world without a network (where the character's own team
// comes from its instantiation data). It stands before the motor on the object, so it is the
// character that the match and the cameras find there; the hit points are the motor's.
class TestLife : public engine::Component, public game::IMatchCharacter {
    TR_COMPONENT(TestLife, engine::Component)
public:
    game::TeamID team = game::TeamID::None;

    static void Reflect(engine::TypeBuilder<TestLife>&) {}

    game::TeamID Team() const override { return team; }
    int Frags() const override { return 0; }
    float HP() const override;
    std::string PlayerName() const override { return "Tester"; }
    engine::NetworkView* View() const override { return nullptr; }
    void IncreaseFragsCount() override {}
    void OnNewPlayerJoined(engine::NetworkView&) override {}
    void EnterPauseMode() override {}
    void OutFromPauseMode() override {}
    void ResetOnPlayAgain() override {}
};

// The character template's JSON; `extraComponents` go on its root.
std::string CharacterTemplateJson(const std::string& extraComponents = "");
// Registers the test character template as `name` in a world.
void AddCharacterTemplate(engine::World& world, const std::string& name = "TestCharacter",
                          const std::string& extraComponents = "");

class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A static box whose top face lies at `topY`.
    engine::Entity* Ground(float topY = 0, engine::Vec3 centre = {},
                           engine::Vec3 size = {200, 1, 200});
    engine::Entity* Wall(engine::Vec3 centre, engine::Vec3 size);
    // A character standing with its feet at `feet`, heading `yaw` degrees.
    game::CharacterMotor* Spawn(engine::Vec3 feet, float yaw = 0);
    // A match controller (outside any room it never creates a player) whose local player is
    // `ours`, in the given camera mode.
    game::GameController* Match(game::CharacterMotor* ours, game::CameraMode mode);
    TestLife* LifeOf(game::CharacterMotor* motor);
    game::JetPack* JetPackOf(game::CharacterMotor* motor);

    void Step(int frames = 1) { world.RunFrames(frames, kFrame); }
    // Steps until the character reports ground; the frames it took, or -1.
    int StepUntilGrounded(game::CharacterMotor* motor, int maxFrames = 600);

    engine::World world;
};

}  // namespace chartest
