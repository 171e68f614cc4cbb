// The map's pause window: resume, back to the menu, and the save panel everywhere but in the
// physics playground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuWorlds.h"
#include "character/IPauseMenu.h"
#include "engine/core/Entity.h"
#include "network/MultiplayerController.h"
#include "sandbox/GameSavingManager.h"
#include "sandbox/PauseWindow.h"

namespace {

using menutest::Control;
using menutest::MenuClient;
using menutest::MenuWorlds;

// Drives the map's pause window by clicks. PlayAndPause takes a fresh client from the main menu
// into a loaded map and opens the window, and the tests then press controls found under this path.
// Code that reaches into the game's globals goes through c.In, whose callbacks hand a value back
// to the test.
const std::string kPause = "GameWindow(Clone)/PausePanel";

// Single play on the first map, with the map's game window paused.
void PlayAndPause(MenuWorlds& w, MenuClient& c, const char* button) {
    ASSERT_TRUE(c.Click(Control("MainMenu", button)));
    ASSERT_TRUE(c.Click(Control("SingleMode", "Side/Play")));
    // Both conditions are needed: the scene must have changed and the level load must be over
    // before the game window is put into it.
    ASSERT_TRUE(w.StepUntil([&] { return c.Scene() != "MainMenu" && !c.net->IsLoadingLevel(); }));
    c.In([&] { return c.World().InstantiateTemplate("GameWindow"); });
    w.StepFor(0.1);
    c.In([] {
        game::IPauseMenu::current->Get()->OnPause();
        return 0;
    });
    w.StepFor(0.1);
    ASSERT_TRUE(c.Shown(kPause));
}

TEST(PauseWindow, SandboxOffersSavingAndResumeClosesTheWindow) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    PlayAndPause(w, c, "SingleMode");
    EXPECT_EQ(c.In([] { return game::PauseWindow::instance.Get() != nullptr; }), true);
    ASSERT_TRUE(c.Click(kPause + "/Box/SaveGame"));
    EXPECT_TRUE(c.Shown(kPause + "/SaveGamePanel"));
    ASSERT_TRUE(c.Click(kPause + "/SaveGamePanel/Box/Close"));
    EXPECT_FALSE(c.Shown(kPause + "/SaveGamePanel"));
    ASSERT_TRUE(c.Click(kPause + "/Box/Continue"));
    EXPECT_FALSE(c.Shown(kPause));
}

TEST(PauseWindow, TheSavePanelSavesTheWorldUnderTheTypedNameAndCloses) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    PlayAndPause(w, c, "SingleMode");
    ASSERT_TRUE(c.Click(kPause + "/Box/SaveGame"));
    ASSERT_TRUE(c.Type(kPause + "/SaveGamePanel/Box/NameInput", "My town"));
    // Typing a name saves nothing by itself. The empty list here also means the single entry found
    // below came from the Save click.
    EXPECT_TRUE(c.In([] { return game::GameSavingManager::GetSavedGamesList().empty(); }));
    ASSERT_TRUE(c.Click(kPause + "/SaveGamePanel/Box/Save"));
    std::vector<std::string> saves = c.In([] { return game::GameSavingManager::GetSavedGamesList(); });
    ASSERT_EQ(saves.size(), 1u);
    // With a start position of 0, rfind matches at the front only, so this checks the prefix and
    // leaves the rest of the name open.
    EXPECT_EQ(saves[0].rfind("My town game_", 0), 0u) << saves[0];
    EXPECT_FALSE(c.Shown(kPause + "/SaveGamePanel"));
    // The world it names reads back, on this map.
    std::string scene = c.Scene();
    EXPECT_EQ(c.In([&] {
                  auto info = game::GameSavingManager::GetSavedGame(saves[0]);
                  return info ? info->sceneName : std::string("(unreadable)");
              }),
              scene);
}

TEST(PauseWindow, ThePhysicsPlaygroundHasNoSaveButtonAndTheMenuButtonLeaves) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    PlayAndPause(w, c, "FunPhysics");
    // PlayAndPause has already asserted that the panel is up, so the button itself is what is
    // absent.
    EXPECT_FALSE(c.Shown(kPause + "/Box/SaveGame"));
    ASSERT_TRUE(c.Click(kPause + "/Box/MainMenu"));
    ASSERT_TRUE(w.StepUntil([&] { return c.Scene() == "MainMenu"; }));
    EXPECT_EQ(c.CurrentName(), "mainMenuScreen");
}

}  // namespace
