// A map scene places the window from its template; a window that lacks some of its controls
// names each missing one and goes on working without them, and a missing template is refused by
// name.
#include <gtest/gtest.h>

#include "character/CharacterFixture.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "ui/GameWindow.h"

namespace uitest {
namespace {

// Adds nothing to the character fixture; the separate name groups these tests, which build their
// own scene or window instead of using the ready one of WindowTest.
class BrokenWindow : public chartest::CharacterTest {};

TEST_F(BrokenWindow, AMapSceneCarriesTheWindowFromItsTemplate) {
    world.Scenes().AddScene("Map", R"({"objects": [{"template": "GameWindow"}]})");
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Map"));
    Step();
    game::GameWindow* window = game::GameWindow::instance;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(game::ICharacterWindow::current->Get(), window);
    // Every logged line is checked, so one error during the load or the first frame fails the
    // test, and its text is printed with the failure.
    for (const auto& line : world.Logs().Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(BrokenWindow, AMissingTemplateIsRefusedByName) {
    world.Scenes().AddScene("Map", R"({"objects": [{"template": "NoGameWindowHere"}]})");
    EXPECT_FALSE(world.Scenes().LoadSceneNow("Map"));
    EXPECT_TRUE(world.Logs().Contains("NoGameWindowHere"));
    EXPECT_EQ(game::GameWindow::instance.Get(), nullptr);
    Step();
}

TEST_F(BrokenWindow, AWindowWithoutItsControlsNamesThemAndStillAnswersEveryCall) {
    // The root carries only a canvas and the window component and has no children, so each lookup
    // of a control comes back empty.
    world.Templates().AddFromJson("BareWindow",
                                  R"({"components": [{"type": "Canvas"}, {"type": "GameWindow"}]})");
    engine::Entity* root = world.InstantiateTemplate("BareWindow");
    ASSERT_NE(root, nullptr);
    Step();
    for (const char* control : {"AimSprite", "PlayerControlsPanel", "NetworkConnectionPanel",
                                "WaitingOtherPlayersPanel", "damageFXPanel", "getInCarButton",
                                "fragsWidget", "gameInputController"})
        EXPECT_TRUE(world.Logs().Contains(std::string("GameWindow: the window has no ") + control))
            << control;
    auto* window = root->GetComponent<game::GameWindow>();
    // These calls have no expectations of their own. Coming through them without a crash, with no
    // control behind any of them, is what is tested.
    window->HighlightAim();
    window->DeHighlightAim();
    window->ShowDamageFX();
    window->UpdateHP(20);
    window->ShowGetInCarBtn();
    window->HideGetInCarBtn();
    window->HideWaitingForOtherPlayersPanel();
    window->HideNetworkConnectionPanel();
    window->PrintNetworkLog("line");
    window->SetYourLastEnemyName("Bob");
    window->UpdateFragsCount();
    window->OnMatchFinished();
    window->OnContinurGame();
    window->OnPause();
    // With no crosshair to measure, the answer falls back to 640, 360, the middle of a 1280 x 720
    // screen.
    engine::Vec2 aim = window->AimScreenPosition();
    EXPECT_FLOAT_EQ(aim.x, 640);
    EXPECT_FLOAT_EQ(aim.y, 360);
    // A second of further frames runs whatever the calls above left going.
    Step(60);
}

}  // namespace
}  // namespace uitest
