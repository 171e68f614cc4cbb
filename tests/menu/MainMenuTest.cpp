// The main menu's name field, version, rate button and level widget, and the settings screen.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "MenuWorlds.h"
#include "core/DataModel.h"
#include "core/StatisticsManager.h"
#include "core/StorageController.h"
#include "engine/core/Entity.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "menu/MainMenuScreen.h"
#include "network/RoomServerAddress.h"

namespace {

using menutest::Control;
using menutest::MenuClient;
using menutest::MenuWorlds;

const std::string kNameField = Control("MainMenu", "NameCard/NameInput");

// Reads the name StorageController reports, not the text on screen, so a test can compare the two.
// In() makes the client's world current while `instance` is read.
std::string StoredName(MenuClient& c) {
    return c.In([] { return game::StorageController::instance->PlayerName(); });
}

// Needs a path that exists and an entity with an InputField, since neither lookup is tested for
// null before use.
std::string FieldText(MenuClient& c, const std::string& path) {
    return c.In(
        [&] { return c.World().Find(path)->GetComponent<engine::InputField>()->GetText(); });
}

// Loads the menu scene again in the same world, so what the store holds carries over while the
// screens are built anew. The 0.1 seconds come to six frames of 1/60.
void ReloadMenu(MenuWorlds& w, MenuClient& c) {
    c.In([&] { return c.World().Scenes().LoadSceneNow("MainMenu"); });
    w.StepFor(0.1);
}

TEST(PlayerName, AFreshInstallGetsANumberedNameAndKeepsIt) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    std::string name = StoredName(c);
    // Accepts Player0 to Player999999 with no leading zeros, so "Player42" matches while
    // "Player042" and "Player1000000" do not.
    EXPECT_TRUE(std::regex_match(name, std::regex("Player(0|[1-9][0-9]{0,5})"))) << name;
    EXPECT_EQ(FieldText(c, kNameField), name);
    // After the reload both the stored name and the field must still match the first name; a name
    // drawn again on each menu load would fail here.
    ReloadMenu(w, c);
    EXPECT_EQ(StoredName(c), name);
    EXPECT_EQ(FieldText(c, kNameField), name);
    // A chosen name hides the placeholder.
    EXPECT_FALSE(c.Shown(kNameField + "/Placeholder"));
}

TEST(PlayerName, TwoFreshInstallsGetDifferentNames) {
    // Same seed, same everything: only the install differs.
    std::set<std::string> names;
    // Each pass builds and drops a whole MenuWorlds, so the client is called "client1" every time
    // and its name cannot tell the installs apart.
    for (int i = 0; i < 3; ++i) {
        MenuWorlds w;
        names.insert(StoredName(w.Add()));
    }
    // The set drops duplicates, so two equal names out of three still pass; the test fails only
    // when all three installs draw the same one.
    EXPECT_GT(names.size(), 1u);
}

TEST(PlayerName, TypingANameStoresItAndAnEmptyFieldStoresNothing) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    // The field already holds the generated name. It is emptied without a notification, so that
    // the typed text alone makes up the expected "Rocket".
    c.In([&] {
        c.World().Find(kNameField)->GetComponent<engine::InputField>()->SetTextWithoutNotify("");
        return 0;
    });
    ASSERT_TRUE(c.Type(kNameField, "Rocket"));
    EXPECT_EQ(StoredName(c), "Rocket");
    EXPECT_TRUE(c.Logged("handlePlayerNameInput2 = Rocket"));
    // Ends the edit by calling the screen's handler directly on an empty field. The handler must
    // leave the stored name alone, so "Rocket" is still there afterwards.
    c.In([&] {
        c.World().Find(kNameField)->GetComponent<engine::InputField>()->SetText("");
        c.World()
            .Find(menutest::ScreenPath("MainMenu"))
            ->GetComponent<game::MainMenuScreen>()
            ->OnEndNameInputEdit();
        return 0;
    });
    EXPECT_EQ(StoredName(c), "Rocket");
}

TEST(MainMenu, TheRateButtonShowsOnlyOnAndroidAndTheVersionIsWritten) {
    for (auto kind : {engine::PlatformKind::Desktop, engine::PlatformKind::IOS,
                      engine::PlatformKind::Android}) {
        SCOPED_TRACE(engine::EnumName(kind));
        MenuWorlds w;
        MenuClient& c = w.Add();
        // Add() has already opened the menu by now, so these platform values come too late for
        // that first load. The reload below builds the menu again with them in place.
        c.In([&] {
            auto* platform = c.World().System<engine::PlatformInfo>();
            platform->kind = kind;
            platform->version = "2.3.4";
            return 0;
        });
        ReloadMenu(w, c);
        // Compares two booleans, so one line covers both outcomes: hidden on Desktop and IOS,
        // shown on Android.
        EXPECT_EQ(c.Shown(Control("MainMenu", "Links/Rate")),
                  kind == engine::PlatformKind::Android);
        EXPECT_EQ(c.Read(Control("MainMenu", "Version")), "v2.3.4");
    }
}

TEST(PlayerLevel, TheLabelAndTheBarFollowTheExperience) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    const std::string widget = Control("MainMenu", "PlayerLevelWidget");
    // The fill keeps its width and slides: its x is exp / max * width - width. With a width of 200
    // and a max of 100, 1 experience gives 2 - 200 = -198, and a full bar would sit at 0.
    auto barX = [&] {
        return c.In([&] {
            return c.World()
                .Find(widget + "/Bar/Fill")
                ->GetComponent<engine::RectTransform>()
                ->anchoredPosition.x;
        });
    };
    float width = c.In([&] {
        return c.World()
            .Find(widget + "/Bar/Fill")
            ->GetComponent<engine::RectTransform>()
            ->sizeDelta.x;
    });
    EXPECT_EQ(c.Read(widget + "/Badge/Level"), "1");
    int max = c.In([] { return game::DataModel::CurrentLevelMaxExp(); });
    // A new player starts with the first-run gift of 1 experience.
    int gift = c.In([] { return game::DataModel::PlayerExp(); });
    EXPECT_EQ(gift, 1);
    EXPECT_NEAR(barX(), static_cast<float>(gift) / max * width - width, 0.01f);
    // Half the level's experience moves the bar but must not change the level. The expected x
    // counts the gift too, as it is already in the total.
    c.In([&] {
        game::StatisticsManager::AddExp(max / 2);
        return 0;
    });
    EXPECT_NEAR(barX(), static_cast<float>(gift + max / 2) / max * width - width, 0.01f);
    c.In([&] {
        // Adds what integer halving left over: for a max of 101 the two steps are 50 and 51. With
        // the gift the total is max + 1, enough for the next level.
        game::StatisticsManager::AddExp(max - max / 2);
        return 0;
    });
    // The label is compared with the data model and then with a literal "2", so a label and a
    // model that agree on a wrong level still fail.
    EXPECT_EQ(c.Read(widget + "/Badge/Level"),
              std::to_string(c.In([] { return game::DataModel::PlayerLevelIndex(); })));
    EXPECT_EQ(c.Read(widget + "/Badge/Level"), "2");
}

TEST(Settings, TheFieldsStoreVibrationNameAndRoomServer) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    ASSERT_TRUE(c.Click(Control("MainMenu", "Settings")));
    // Remembers the setting before the click and checks only that it flipped, so the test does not
    // depend on the default.
    bool vibro = c.In([] { return game::StorageController::instance->IsVibroAllowed(); });
    ASSERT_TRUE(c.Click(Control("Settings", "Card/Vibration")));
    EXPECT_NE(c.In([] { return game::StorageController::instance->IsVibroAllowed(); }), vibro);

    const std::string server = Control("Settings", "Card/ServerInput");
    // Text that is no address must not reach the store: the key still reads as empty, and the
    // status line names the HOST:PORT form instead.
    ASSERT_TRUE(c.Type(server, "not an address"));
    EXPECT_EQ(c.In([&] { return c.World().Store().GetString(game::RoomServerAddress::kStoreKey); }),
              "");
    EXPECT_NE(c.Read(Control("Settings", "Card/ServerStatus")).find("HOST:PORT"),
              std::string::npos);
    // Empties the field so that the refused text cannot mix with the address typed next.
    c.In([&] {
        c.World().Find(server)->GetComponent<engine::InputField>()->SetTextWithoutNotify("");
        return 0;
    });
    ASSERT_TRUE(c.Type(server, "192.168.1.20:4000"));
    // An accepted address has to show up in three places: the store, the status line and the
    // address that Chosen() returns.
    EXPECT_EQ(c.In([&] { return c.World().Store().GetString(game::RoomServerAddress::kStoreKey); }),
              "192.168.1.20:4000");
    EXPECT_EQ(c.Read(Control("Settings", "Card/ServerStatus")),
              "Online play uses 192.168.1.20:4000");
    EXPECT_EQ(c.In([] { return game::RoomServerAddress::instance->Chosen(); }),
              "192.168.1.20:4000");
}

// Goes online, returns to the menu and then changes the server. Back from the connection screen
// keeps the client in the lobby, so there is a live connection for the new address to end.
TEST(Settings, ANewRoomServerEndsTheConnectionToTheOldOne) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    ASSERT_TRUE(c.Click(Control("MainMenu", "Multiplayer")));
    ASSERT_TRUE(w.StepUntil([&] { return c.net->InLobby(); }));
    ASSERT_TRUE(c.Click(Control("GameConnection", "TopBar/Back")));
    ASSERT_TRUE(c.Click(Control("MainMenu", "Settings")));
    // The same address again changes nothing.
    ASSERT_TRUE(c.Type(Control("Settings", "Card/ServerInput"), ""));
    EXPECT_TRUE(c.net->InLobby());
    ASSERT_TRUE(c.Type(Control("Settings", "Card/ServerInput"), "10.1.2.3:4000"));
    ASSERT_TRUE(
        w.StepUntil([&] { return c.net->State() == netservice::ConnectionState::Disconnected; }));
    // Leaving on purpose is no failure to tell of.
    ASSERT_TRUE(c.Click(Control("Settings", "TopBar/Back")));
    // Half a second of frames gives a failure panel time to appear; checking straight after the
    // click could pass too early.
    w.StepFor(0.5);
    EXPECT_FALSE(c.Shown(Control("MainMenu", "ConnectionFailedPanel")));
}

// Unlike ending an edit on the main menu, leaving the settings screen writes the name field as it
// stands, even when it is empty.
TEST(Settings, LeavingWithAnEmptyNameFieldStoresAnEmptyName) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    ASSERT_TRUE(c.Click(Control("MainMenu", "Settings")));
    const std::string field = Control("Settings", "Card/NameInput");
    EXPECT_EQ(FieldText(c, field), StoredName(c));
    c.In([&] {
        c.World().Find(field)->GetComponent<engine::InputField>()->SetTextWithoutNotify("");
        return 0;
    });
    ASSERT_TRUE(c.Click(Control("Settings", "TopBar/Back")));
    // The fallback "unset" tells a stored empty name from a missing key; without it both could
    // read as "".
    EXPECT_EQ(c.In([&] { return c.World().Store().GetString("PlayerName", "unset"); }), "");
}

// Walks the order of choice inside one world: the default address first, then a stored one over
// it, then the command line's over both. The command line is cleared before the last case, or its
// address would hide how an unreadable stored value falls back to the default.
TEST(Settings, TheCommandLineServerWinsOverTheTypedOne) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    c.In([&] {
        EXPECT_EQ(game::RoomServerAddress::instance->Chosen(), "127.0.0.1:27960");
        c.World().Store().SetString(game::RoomServerAddress::kStoreKey, "10.0.0.2:5000");
        EXPECT_EQ(game::RoomServerAddress::instance->Chosen(), "10.0.0.2:5000");
        *game::RoomServerAddress::commandLineAddress = "10.0.0.3:6000";
        EXPECT_EQ(game::RoomServerAddress::instance->Chosen(), "10.0.0.3:6000");
        *game::RoomServerAddress::commandLineAddress = "";
        c.World().Store().SetString(game::RoomServerAddress::kStoreKey, "garbage");
        EXPECT_EQ(game::RoomServerAddress::instance->Chosen(), "127.0.0.1:27960");
        return 0;
    });
}

}  // namespace
