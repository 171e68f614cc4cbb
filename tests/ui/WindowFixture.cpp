/*
 * Builds a ground, a local character, a match and the window from its template, then lets tests
 * drive that window as a player would. Paths are looked up under the window's root, and the
 * visibility, position and click helpers all rest on that lookup. Mouse and key helpers queue
 * their input and then run a frame, so its effect can be checked on return. The mode fixture
 * redirects the game's mode lookup to its own field before any window is made.
 */
#include "WindowFixture.h"

#include "core/GameConfigData.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "match/GameController.h"

namespace uitest {

using namespace engine;

void WindowTest::SetUp() {
    CharacterTest::SetUp();
    UseTouchScreen(false);
    Ground();
    player = Spawn({0, 0, 0});
    ASSERT_NE(player, nullptr);
    player->TargetAndLookPoint = {0, 0, 100};
    match = Match(player, game::CameraMode::FPS);
    Entity* root = world.InstantiateTemplate("GameWindow");
    ASSERT_NE(root, nullptr) << world.Logs().Lines().back().text;
    window = root->GetComponent<game::GameWindow>();
    input = root->GetComponent<game::GameInputController>();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(input, nullptr);
    Step(2);
    window->HideNetworkConnectionPanel();
    Step();
}

void WindowTest::TearDown() {
    *game::GameController::isMobile = false;
    CharacterTest::TearDown();
}

void WindowTest::UseTouchScreen(bool touch) {
    *game::GameController::isMobile = touch;
    In().touchSupported = touch;
}

// A missing path fails the test but does not stop it, so callers still have to expect null.
Entity* WindowTest::Control(const std::string& path) {
    engine::Transform* found = window ? window->GetTransform().Find(path) : nullptr;
    Entity* e = found ? &found->GetEntity() : nullptr;
    EXPECT_NE(e, nullptr) << "the window has no " << path;
    return e;
}

bool WindowTest::Shown(const std::string& path) {
    Entity* e = Control(path);
    return e && e->ActiveInHierarchy();
}

Vec2 WindowTest::CentreOf(const std::string& path) {
    Entity* e = Control(path);
    if (!e) return {};
    return e->GetComponent<RectTransform>()->ScreenRect().Center();
}

void WindowTest::MouseDown(Vec2 p) {
    In().QueueMouseMove(p);
    In().QueueMouseButton(0, true);
    Step();
}

void WindowTest::MouseTo(Vec2 p) {
    In().QueueMouseMove(p);
    Step();
}

void WindowTest::MouseUp(Vec2 p) {
    In().QueueMouseMove(p);
    In().QueueMouseButton(0, false);
    Step();
}

// The press and the release fall in two separate frames at the same point, taken once before the
// press.
void WindowTest::Click(const std::string& path) {
    Vec2 p = CentreOf(path);
    MouseDown(p);
    MouseUp(p);
}

void WindowTest::Key(KeyCode key, bool down) {
    In().QueueKey(key, down);
    Step();
}

void ModeWindowTest::SetUp() {
    game::GameConfigData::gameModeSource = [this] { return mode; };
    WindowTest::SetUp();
}

// The mode source holds a pointer to this fixture, so it is cleared before the fixture goes.
void ModeWindowTest::TearDown() {
    game::GameConfigData::gameModeSource = nullptr;
    WindowTest::TearDown();
}

void ModeWindowTest::ReopenWindow() {
    engine::Destroy(&window->GetEntity());
    // Runs a frame after the old window is destroyed and before the new one is made.
    Step();
    window = world.InstantiateTemplate("GameWindow")->GetComponent<game::GameWindow>();
    Step();
}

}  // namespace uitest
