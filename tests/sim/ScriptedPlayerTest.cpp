// A script's input events played through the walking panel of a game window: the held stick
// wins over the joystick's own idle report every frame, a look drag lasts its frame, the buttons
// reach the character through their handlers, keys through the keyboard, and letting go
// releases everything held.
#include "HudFixture.h"
#include "character/JetPack.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "sim/ScenarioScript.h"
#include "sim/ScriptedPlayer.h"

using namespace chartest;
using game::ScriptEvent;
using ScriptKind = game::ScriptEvent::Kind;

namespace {

// Delivers single script events to a ScriptedPlayer placed in the HUD fixture's world, steps
// frames, and reads the effect on the character, the input controller or the keyboard. Play only
// hands an event over; the tests look at the result after a Step. Held controls stay in force
// across frames until a matching release, a centred stick or LetGoOfEverything ends them.
class ScriptedPlayerTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        scripted = world.CreateEntity("ScriptedPlayer")->AddComponent<game::ScriptedPlayer>();
    }

    // Builds one event from the fields its kind needs and leaves the others at their defaults. The
    // button is given by its script name and looked up, and a refused event fails the test with
    // the reason given.
    void Play(ScriptKind kind, engine::Vec2 value = {}, const char* button = nullptr,
              engine::KeyCode key = engine::KeyCode::None) {
        ScriptEvent event;
        event.kind = kind;
        event.value = value;
        event.button = button ? game::FindControlButton(button) : nullptr;
        event.key = key;
        std::string refused;
        EXPECT_TRUE(scripted->Deliver(event, refused)) << refused;
    }

    game::ScriptedPlayer* scripted = nullptr;
};

TEST_F(ScriptedPlayerTest, TheHeldStickMovesTheCharacterAndStopsItInTheFrameItCentres) {
    Play(ScriptKind::Joystick, {0, 1});
    Step(60);
    float z = player->GetTransform().Position().z;
    EXPECT_NEAR(z, 7.0f, 0.5f) << "a second at full push on the ground";
    Play(ScriptKind::Joystick, {0, 0});
    // One frame takes in the centred stick. The position after it is the reference, and ten more
    // frames must not move the character at all.
    Step();
    float stopped = player->GetTransform().Position().z;
    Step(10);
    EXPECT_FLOAT_EQ(player->GetTransform().Position().z, stopped);
}

TEST_F(ScriptedPlayerTest, ALookDragIsTheInputsLookMovementForItsFrameOnly) {
    Play(ScriptKind::Look, {40, -10});
    Step();
    EXPECT_EQ(input->mouseDelta, (engine::Vec2{40, -10}));
    // No new drag is delivered before this frame, so the movement must fall back to zero by
    // itself.
    Step();
    EXPECT_EQ(input->mouseDelta, engine::Vec2{});
}

TEST_F(ScriptedPlayerTest, JumpHeldPastTheHoldTimeFliesUntilReleased) {
    Play(ScriptKind::Press, {}, "Jump");
    Step();
    EXPECT_GT(player->vertVelocity, 0.0f) << "the press jumps";
    // Together with the first step the button has been held for 31 frames, about half a second,
    // which is past the hold time.
    Step(30);
    EXPECT_TRUE(player->isJetFlying);
    Play(ScriptKind::Release, {}, "Jump");
    Step();
    EXPECT_FALSE(player->isJetFlying);
}

TEST_F(ScriptedPlayerTest, ShootFiresUntilReleased) {
    Play(ScriptKind::Press, {}, "Shoot");
    Step();
    EXPECT_TRUE(player->isNowShooting);
    Play(ScriptKind::Release, {}, "Shoot");
    Step();
    EXPECT_FALSE(player->isNowShooting);
}

TEST_F(ScriptedPlayerTest, SpaceOnTheKeyboardJumps) {
    Play(ScriptKind::Key, {}, nullptr, engine::KeyCode::Space);
    Step(2);
    EXPECT_GT(player->vertVelocity, 0.0f);
    EXPECT_TRUE(In().GetKey(engine::KeyCode::Space));
    Play(ScriptKind::KeyUp, {}, nullptr, engine::KeyCode::Space);
    Step();
    EXPECT_FALSE(In().GetKey(engine::KeyCode::Space));
}

TEST_F(ScriptedPlayerTest, ALoneKeyReleaseIsAWholeTap) {
    // No press came before, so the tap is spread over two frames: the key goes down in the first
    // and up in the second.
    Play(ScriptKind::KeyUp, {}, nullptr, engine::KeyCode::Escape);
    Step();
    EXPECT_TRUE(In().GetKeyDown(engine::KeyCode::Escape));
    Step();
    EXPECT_TRUE(In().GetKeyUp(engine::KeyCode::Escape));
}

TEST_F(ScriptedPlayerTest, LettingGoReleasesTheStickTheButtonsAndTheJetpack) {
    Play(ScriptKind::Joystick, {1, 0});
    Play(ScriptKind::Press, {}, "Shoot");
    Play(ScriptKind::Press, {}, "Jump");
    Step(40);
    // Asserted first, because the checks after letting go would also pass if nothing had ever been
    // held.
    ASSERT_TRUE(player->isJetFlying);
    ASSERT_TRUE(player->isNowShooting);
    scripted->Controls().LetGoOfEverything();
    Step();
    EXPECT_FALSE(player->isJetFlying);
    EXPECT_FALSE(player->isNowShooting);
    EXPECT_EQ(player->moveNormalDir, engine::Vec2{});
    // The controls' own record must be cleared too, not just the character's state.
    EXPECT_FALSE(scripted->Controls().IsHeld("Shoot"));
    EXPECT_FALSE(scripted->Controls().IsHeld("Jump"));
}

}  // namespace
