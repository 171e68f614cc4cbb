// Every way out of the main menu opens its screen, and Back on that screen returns to the main
// menu with the camera and the character back at the menu's pose.
#include <gtest/gtest.h>

#include "MenuWorlds.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "menu/MainMenuScreen.h"
#include "network/MultiplayerController.h"

namespace {

using game::MultiplayerController;
using menutest::Control;
using menutest::MenuClient;
using menutest::MenuWorlds;
using menutest::ScreenPath;

// One button of the main menu and the screen it must lead to, under both of the names the tests
// need: the manager's field and the scene object.
struct Way {
    const char* button;  // under the main menu
    const char* field;   // the screen manager's field of the screen it opens
    const char* screen;  // the screen's object
};

void PrintTo(const Way& w, std::ostream* os) {
    *os << w.button;
}

class MainMenuWay : public ::testing::TestWithParam<Way> {};

// Asks for the main camera inside the client's own world, as the scope decides which world's
// camera is found.
engine::Vec3 CameraPosition(MenuClient& c) {
    return c.In([] { return engine::Camera::Main()->GetTransform().Position(); });
}

engine::Vec3 PointPosition(MenuClient& c, const std::string& path) {
    return c.In([&] { return c.World().Find(path)->GetTransform().Position(); });
}

// Runs once for each button. The camera's starting position is kept as the reference, first to
// show that it left and later that it came back to the same place.
TEST_P(MainMenuWay, OpensItsScreenAndBackReturnsToTheMenu) {
    const Way& way = GetParam();
    MenuWorlds w;
    MenuClient& c = w.Add();
    ASSERT_EQ(c.CurrentName(), "mainMenuScreen");
    engine::Vec3 menuCamera = CameraPosition(c);
    ASSERT_TRUE(c.Click(Control("MainMenu", way.button)));
    // Thirty frames, enough for the camera to finish its glide before its distance is measured.
    w.StepFor(0.5);
    EXPECT_EQ(c.CurrentName(), way.field);
    // Every screen has a place of its own on the stage.
    EXPECT_GT((CameraPosition(c) - menuCamera).Magnitude(), 1.0f);
    EXPECT_TRUE(c.Shown(ScreenPath(way.screen)));
    EXPECT_FALSE(c.Shown(ScreenPath("MainMenu")));
    // Whatever the screen's business (connecting, say), its Back button leads home.
    ASSERT_TRUE(c.Click(Control(way.screen, "TopBar/Back")));
    // No frame is stepped between the click and these checks: the screens must switch with the
    // click itself. Only the camera and the character need the time given below.
    EXPECT_EQ(c.CurrentName(), "mainMenuScreen");
    EXPECT_TRUE(c.Shown(ScreenPath("MainMenu")));
    EXPECT_FALSE(c.Shown(ScreenPath(way.screen)));
    // The camera glides back to the menu's pose.
    w.StepFor(0.5);
    EXPECT_LT((CameraPosition(c) - menuCamera).Magnitude(), 1e-3f);
    // The preview character must stand on the menu's own point again, or it would be left at the
    // pose of the screen just closed.
    EXPECT_LT(
        (PointPosition(c, "Stage/PlayerPreview") - PointPosition(c, "Stage/PlayerPoints/MainMenu"))
            .Magnitude(),
        1e-3f);
}

// SingleMode and FunPhysics open the same screen, so the cases are named after their buttons;
// naming them after the screen would give two tests one name, which GoogleTest does not accept.
INSTANTIATE_TEST_SUITE_P(EveryButton, MainMenuWay,
                         ::testing::Values(Way{"Settings", "settingsScreen", "Settings"},
                                           Way{"Highscores", "highscoresScreen", "Highscores"},
                                           Way{"Multiplayer", "gameConnectionScreen",
                                               "GameConnection"},
                                           Way{"SingleMode", "singleModeScreen", "SingleMode"},
                                           Way{"FunPhysics", "singleModeScreen", "SingleMode"},
                                           Way{"Shop", "shopScreen", "Shop"},
                                           Way{"Gambling", "gamblingScreen", "Gambling"},
                                           Way{"Bank", "bankScreen", "Bank"},
                                           Way{"FreeCoins", "freeMoneyScreen", "FreeMoney"}),
                         [](const auto& info) { return std::string(info.param.button); });

// Back must follow the path taken and not jump straight to the main menu. The two screens are
// opened in turn from the connection screen, and each pass relies on the one before having ended
// there.
TEST(Navigation, BackFromAScreenOpenedFromTheConnectionScreenReturnsThere) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    ASSERT_TRUE(c.Click(Control("MainMenu", "Multiplayer")));
    // Waits for the lobby first, so the connection is settled before the action buttons are
    // clicked.
    ASSERT_TRUE(w.StepUntil([&] { return c.net->InLobby(); }));
    w.StepFor(0.2);
    for (const char* way : {"CreateNewGame", "SavedGames"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(c.Click(Control("GameConnection", std::string("Actions/") + way)));
        EXPECT_NE(c.CurrentName(), "gameConnectionScreen");
        // Turns the manager's field name into the scene object's name, which the path of the Back
        // button needs.
        std::string opened =
            c.CurrentName() == "gameTypeSelectScreen" ? "GameTypeSelect" : "LoadSavedGame";
        ASSERT_TRUE(c.Click(Control(opened, "TopBar/Back")));
        EXPECT_EQ(c.CurrentName(), "gameConnectionScreen");
        w.StepFor(0.2);
    }
    ASSERT_TRUE(c.Click(Control("GameConnection", "TopBar/Back")));
    EXPECT_EQ(c.CurrentName(), "mainMenuScreen");
}

// Samples the camera six frames after the click and requires it to be away from both ends. A
// camera that cuts would already be at the end point, and one that never moved would still be at
// the start.
TEST(Navigation, TheCameraGlidesToTheScreensPlaceRatherThanCutting) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    engine::Vec3 start = CameraPosition(c);
    engine::Vec3 end = PointPosition(c, "Stage/CameraPoints/Side");
    ASSERT_TRUE(c.Click(Control("MainMenu", "Settings")));
    w.StepFor(0.1);
    engine::Vec3 between = CameraPosition(c);
    EXPECT_GT((between - start).Magnitude(), 0.05f);
    EXPECT_GT((end - between).Magnitude(), 0.05f);
    // With the first 0.1 seconds this makes 0.6 in all, after which the camera must rest on the
    // Side point.
    w.StepFor(0.5);
    EXPECT_LT((CameraPosition(c) - end).Magnitude(), 1e-3f);
}

TEST(Navigation, TheBackKeyGoesBackOneScreenButNotPastTheMainMenu) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    // Press and release each get a frame of their own, so the next call is seen as a new key press
    // and not as a key still held.
    auto back = [&] {
        auto* input = c.World().System<engine::InputSystem>();
        input->QueueKey(engine::KeyCode::Escape, true);
        c.ui->Step();
        input->QueueKey(engine::KeyCode::Escape, false);
        c.ui->Step();
    };
    ASSERT_TRUE(c.Click(Control("MainMenu", "Multiplayer")));
    ASSERT_TRUE(w.StepUntil([&] { return c.net->InLobby(); }));
    // Now two screens deep: main menu, connection screen, game type choice. The first two presses
    // undo one level each, and the third finds nothing left to go back to.
    ASSERT_TRUE(c.Click(Control("GameConnection", "Actions/CreateNewGame")));
    back();
    EXPECT_EQ(c.CurrentName(), "gameConnectionScreen");
    back();
    EXPECT_EQ(c.CurrentName(), "mainMenuScreen");
    back();
    EXPECT_EQ(c.CurrentName(), "mainMenuScreen");
    EXPECT_TRUE(c.Shown(ScreenPath("MainMenu")));
}

// ShowScreen() records whatever screen is current as the new one's previous screen, with no
// exception for the same screen. After the second call the settings screen is therefore its own
// previous screen.
TEST(Navigation, ShowingTheSameScreenTwiceLinksItToItself) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    c.In([&] {
        game::ScreenManager* m = c.Screens();
        m->ShowScreen(m->settingsScreen.Get());
        m->ShowScreen(m->settingsScreen.Get());
        EXPECT_EQ(m->settingsScreen->previousScreen.Get(), m->settingsScreen.Get());
        EXPECT_FALSE(m->IsINMainMenu());
        // Showing the main menu directly gets out of that loop, as it does not depend on the
        // previous-screen link.
        m->ShowScreen(m->mainMenuScreen.Get());
        EXPECT_TRUE(m->IsINMainMenu());
        EXPECT_TRUE(game::ScreenManager::IsInMenuScene());
        return 0;
    });
}

// Each button sets two things for what follows: the game type and whether the network service
// works offline. Multiplayer goes online with TeamFight, while the other two stay offline.
TEST(Navigation, TheMenuButtonsChooseTheGameTypeAndTheServiceMode) {
    struct Case {
        const char* button;
        game::GameMode type;
        bool offline;
    };
    // A new MenuWorlds for each case keeps one button's choice from leaking into the next.
    for (Case k : {Case{"Multiplayer", game::GameMode::TeamFight, false},
                   Case{"SingleMode", game::GameMode::Sandbox, true},
                   Case{"FunPhysics", game::GameMode::FunPhysics, true}}) {
        SCOPED_TRACE(k.button);
        MenuWorlds w;
        MenuClient& c = w.Add();
        // The opposite of what the button must choose.
        c.In([&] {
            *MultiplayerController::gameType = game::GameMode::ZombieSurvival;
            // Starting from the wrong mode means that a button which sets nothing fails the check.
            // ZombieSurvival does the same for the game type, as no case expects it.
            c.net->SetOfflineMode(!k.offline);
            return 0;
        });
        ASSERT_TRUE(c.Click(Control("MainMenu", k.button)));
        // Read without stepping a frame, so both choices must be made by the click itself. The
        // game type is looked up inside In(), in the world of the client that was clicked.
        c.In([&] {
            EXPECT_EQ(*MultiplayerController::gameType, k.type);
            EXPECT_EQ(c.net->OfflineMode(), k.offline);
            return 0;
        });
    }
}

}  // namespace
