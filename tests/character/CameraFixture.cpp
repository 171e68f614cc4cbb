#include "CameraFixture.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "weapons/PlayerWeaponManager.h"

namespace chartest {

TR_REGISTER_COMPONENT(TestCharacterWindow)

using namespace engine;

namespace {
constexpr int kStrokeMoves = 10;
// Above every control of the on-foot panel.
constexpr Vec2 kStrokeCentre{640, 560};
}  // namespace

void CameraTest::SetUp() {
    HudTest::SetUp();
    UseTouchScreen(true);
    // The first-person camera waits for the character's weapons.
    player->GetEntity().AddComponent<game::PlayerWeaponManager>();
    characterWindow = world.CreateEntity("CharacterWindow")->AddComponent<TestCharacterWindow>();
}

void CameraTest::Rig(bool thirdPerson, int settleFrames) {
    std::string json = R"({"tag": "MainCamera", "components": [
        {"type": "Camera", "fieldOfView": 55},
        {"type": "TPSCamera", "enabled": )" +
                       std::string(thirdPerson ? "true" : "false") +
                       R"(, "obstaclesLayerCast": ["Default"]},
        {"type": "FPSCamera", "enabled": )" +
                       std::string(thirdPerson ? "false" : "true") + R"(}]})";
    {
        // The template goes into this world's own store, so the world is made current while the
        // JSON is read.
        World::Scope scope(world);
        world.Templates().AddFromJson("MainCamera", json);
    }
    mainCamera = world.InstantiateTemplate("MainCamera", {});
    ASSERT_NE(mainCamera, nullptr);
    camera = mainCamera->GetComponent<Camera>();
    tps = mainCamera->GetComponent<game::TPSCamera>();
    fps = mainCamera->GetComponent<game::FPSCamera>();
    // The opening routines: a frame to start, one to find the player, one or two to settle.
    Step(settleFrames);
}

// Each stroke is centred on kStrokeCentre: at 20 pixels a frame it runs from x 540 to 740.
// Touching down and lifting take a frame each, so 25 frames of movement split into strokes of 10,
// 10 and 5 and step the world 31 times.
void CameraTest::Drag(Vec2 perFrame, int frames) {
    const int fingerId = 3;
    while (frames > 0) {
        int moves = std::min(frames, kStrokeMoves);
        Vec2 at = kStrokeCentre - perFrame * (moves * 0.5f);
        Finger(fingerId, TouchPhase::Began, at);
        Step();
        for (int i = 0; i < moves; ++i) {
            at = at + perFrame;
            Finger(fingerId, TouchPhase::Moved, at);
            Step();
        }
        Finger(fingerId, TouchPhase::Ended, at);
        Step();
        frames -= moves;
    }
}

}  // namespace chartest
