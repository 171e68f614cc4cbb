// The match controller's own rules: the local character and its instantiation data, the other
// players' arrivals and departures, team colours, the saved-world rebuild and leaving.
#include <gtest/gtest.h>

#include <cmath>

#include "MatchWorlds.h"
#include "core/DataModel.h"
#include "core/InventoryItem.h"
#include "core/Skin.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "match/PlayerInstantiationData.h"
#include "match/RoomProperties.h"

namespace {

using game::GameController;
using game::GameMode;
using game::TeamID;
using match_test::MatchClient;
using match_test::MatchWorlds;

// Looks at the character from both sides: the other client's copy shows what travelled over the
// network, and the owner's record shows the template and place it was created with.
TEST(LocalPlayer, IsCreatedAtARespawnPointWithSixBytesAndTheStoredName) {
    MatchWorlds m(GameMode::PvP, 3);
    MatchClient& a = m.Add(TeamID::TeamB);  // a team outside TeamFight is not sent
    MatchClient& b = m.Add();
    ASSERT_TRUE(m.Enter(a));
    ASSERT_TRUE(m.Enter(b));
    m.StepFor(0.5);
    game::CharacterMotor* copy = b.CopyOf(a);
    ASSERT_NE(copy, nullptr);
    const auto& data = copy->View()->InstantiationData();
    ASSERT_EQ(data.size(), 6u);
    for (const auto& v : data) EXPECT_TRUE(std::holds_alternative<std::uint8_t>(v));
    // The sixth byte is the team. TeamB was chosen, yet 0 is sent because the mode is PvP.
    EXPECT_EQ(game::PlayerInstantiationData::ByteAt(data, 5), 0);
    EXPECT_EQ(copy->myTeam, TeamID::None);
    EXPECT_EQ(copy->PlayerName(), "Player1");
    EXPECT_EQ(copy->GetEntity().name, "Player_None__Player1");
    EXPECT_EQ(a.Ours()->GetEntity().name, "-------OurPlayer-------None_Player1");
    // Made at a respawn point.
    const auto* record = a.net->Client().FindObject(a.Ours()->View()->ViewId());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->templateName, "PlayerPrefab");
    // The sum is 10 for a point such as (10, 0) and for (0, -10) alike, so the check does not
    // depend on which respawn point was drawn.
    EXPECT_NEAR(std::abs(record->position.x) + std::abs(record->position.z), 10, 1e-4);
    EXPECT_EQ(record->position.y, 0.6f);
    EXPECT_EQ(a.Seams()->Count("HideNetworkConnectionPanel"), 1);
}

TEST(LocalPlayer, CarriesTheChosenTeamInTeamFight) {
    MatchWorlds m(GameMode::TeamFight, 3);
    MatchClient& a = m.Add();
    MatchClient& b = m.Add();
    ASSERT_TRUE(m.Enter(a));
    ASSERT_TRUE(m.Enter(b));
    EXPECT_FALSE(a.Ours());  // nothing is created before the team is picked
    m.JoinTeam(a, TeamID::TeamB);
    m.JoinTeam(a, TeamID::TeamB);  // a second pick changes nothing
    m.JoinTeam(b, TeamID::TeamA);
    m.StepFor(2);
    ASSERT_TRUE(b.CopyOf(a));
    EXPECT_EQ(game::PlayerInstantiationData::ByteAt(b.CopyOf(a)->View()->InstantiationData(), 5),
              static_cast<std::uint8_t>(TeamID::TeamB));
    EXPECT_EQ(b.CopyOf(a)->myTeam, TeamID::TeamB);
    // Copies of other players live in the same world, so only characters this client owns are
    // counted. Two picks must still leave one.
    int characters = 0;
    for (auto* c : a.World().FindObjectsOfType<game::CharacterMotor>()) characters += c->IsMine();
    EXPECT_EQ(characters, 1);
}

TEST(InstantiationData, TakesTheCatalogueIndicesOfTheLoadout) {
    game::PlayerConfigData loadout;
    // Without a catalogue no look can be found, so the five look bytes are 0 and only the team, 1
    // for TeamA, is filled in.
    auto none = game::PlayerInstantiationData::Build(loadout, nullptr, TeamID::TeamA);
    EXPECT_EQ(none,
              (std::vector<engine::Value>{std::uint8_t(0), std::uint8_t(0), std::uint8_t(0),
                                          std::uint8_t(0), std::uint8_t(0), std::uint8_t(1)}));
    // One byte does not reach the team's place at index 5, so short data reads as no team and the
    // 7 is not taken for one.
    EXPECT_EQ(game::PlayerInstantiationData::TeamOf({std::uint8_t(7)}), TeamID::None);
    EXPECT_EQ(game::PlayerInstantiationData::TeamOf(none), TeamID::TeamA);
}

TEST(InstantiationData, EachLookTakesItsIndexFromItsOwnListInItsOwnPlace) {
    engine::World world;
    engine::World::Scope scope(world);
    // Building the template is what sets DataModel::instance, which is read on the next line, so
    // it has to come first and within the world's scope.
    ASSERT_NE(world.InstantiateTemplate("DataModel"), nullptr);
    const game::DataModel* catalogue = game::DataModel::instance;
    ASSERT_NE(catalogue, nullptr);
    // Items at different places of their lists, so that a swap of two shows.
    game::PlayerConfigData loadout;
    // The skin getter returns a component, so the id is taken from its entity; the other getters'
    // results are passed on directly. The five indices all differ, and the catalogue must hold at
    // least seven eyes and six hats for them to exist.
    loadout.SelectedSkin = game::ShopIdOf(&catalogue->GetSkinByIndex(3)->GetEntity());
    loadout.HatId = game::ShopIdOf(catalogue->GetHatByIndex(5));
    loadout.ShoesIndex = game::ShopIdOf(catalogue->GetShoesByIndex(2));
    loadout.SelectedEyesID = game::ShopIdOf(catalogue->GetEyeByIndex(6));
    loadout.SelectedSmileID = game::ShopIdOf(catalogue->GetSmileByIndex(1));
    // An empty id would name no item, so the test stops here and a mismatch below can only concern
    // the indices or their order.
    for (const std::string* id : {&loadout.SelectedSkin, &loadout.HatId, &loadout.ShoesIndex,
                                  &loadout.SelectedEyesID, &loadout.SelectedSmileID})
        ASSERT_FALSE(id->empty());
    // The order is skin, hat, shoes, eyes, smile, team, which gives 3, 5, 2, 6, 1 and then 2 for
    // TeamB.
    auto data = game::PlayerInstantiationData::Build(loadout, catalogue, TeamID::TeamB);
    EXPECT_EQ(data,
              (std::vector<engine::Value>{std::uint8_t(3), std::uint8_t(5), std::uint8_t(2),
                                          std::uint8_t(6), std::uint8_t(1), std::uint8_t(2)}));
}

TEST(OtherPlayers, ArriveAndLeaveWithTheirEvents) {
    MatchWorlds m(GameMode::PvP, 3);
    MatchClient& a = m.Add();
    ASSERT_TRUE(m.Enter(a));
    std::vector<std::string> seen;
    // Subscribes in the first client's context after it has entered and before the second one
    // arrives, so the newcomer's arrival is the first thing recorded.
    m.In(a, [&] {
        GameController::NewPlayerJoined->Add(
            [&](game::IMatchCharacter* c) { seen.push_back("joined " + c->PlayerName()); });
        GameController::PlayerDisconnected->Add(
            [&](game::IMatchCharacter* c) { seen.push_back("left " + c->PlayerName()); });
        return 0;
    });
    MatchClient& b = m.Add();
    ASSERT_TRUE(m.Enter(b));
    m.StepFor(0.5);
    ASSERT_EQ(a.Match()->OtherPlayers.size(), 1u);
    // The list must hold the very copy that stands in this client's world, not merely a player of
    // the same name.
    EXPECT_EQ(a.Match()->OtherPlayers[0].Get(), a.CopyOf(b));
    // The newcomer knew the first player before its own character existed.
    EXPECT_EQ(b.Match()->OtherPlayers.size(), 1u);
    EXPECT_EQ(seen, (std::vector<std::string>{"joined Player2"}));
    m.In(b, [&] { return b.net->LeaveRoom(); });
    m.StepFor(0.5);
    EXPECT_TRUE(a.Match()->OtherPlayers.empty());
    // The handler asks the leaving character for its name, so PlayerDisconnected has to fire while
    // that character can still be used.
    EXPECT_EQ(seen, (std::vector<std::string>{"joined Player2", "left Player2"}));
}

TEST(TeamColours, FollowTheModeAndTheLocalPlayersOwnSide) {
    // `chosen` is the local player's team and `asked` the one passed to GetTeamColor. Outside
    // TeamFight neither changes the result.
    struct Case {
        GameMode mode;
        TeamID chosen, asked;
        engine::Color expected;
    };
    // What TeamFight answers for a player with no team.
    const engine::Color magenta{1, 0, 1, 1};
    // In TeamFight the first colour means the local side and the second the enemy, whatever the
    // letters: asking for TeamB gives the second colour to a TeamA player and the first to a TeamB
    // player.
    const Case cases[] = {
        {GameMode::Sandbox, TeamID::None, TeamID::TeamA, engine::Color::White()},
        {GameMode::ZombieSurvival, TeamID::None, TeamID::None, engine::Color::White()},
        {GameMode::PvP, TeamID::None, TeamID::TeamB, engine::Color::Red()},
        {GameMode::BattleRoyale, TeamID::None, TeamID::None, engine::Color::Red()},
        {GameMode::FunPhysics, TeamID::None, TeamID::None, engine::Color::Green()},
        {GameMode::TeamFight, TeamID::TeamA, TeamID::None, magenta},
        {GameMode::TeamFight, TeamID::TeamA, TeamID::TeamA, engine::Color(0.1f, 0.2f, 0.9f, 1)},
        {GameMode::TeamFight, TeamID::TeamA, TeamID::TeamB, engine::Color(0.9f, 0.3f, 0.1f, 1)},
        // A player on team B sees its own side in the first colour too.
        {GameMode::TeamFight, TeamID::TeamB, TeamID::TeamB, engine::Color(0.1f, 0.2f, 0.9f, 1)},
        {GameMode::TeamFight, TeamID::TeamB, TeamID::TeamA, engine::Color(0.9f, 0.3f, 0.1f, 1)},
    };
    for (const Case& c : cases) {
        MatchWorlds m(c.mode, 3);
        MatchClient& a = m.Add(c.chosen);
        ASSERT_TRUE(m.Enter(a));
        // The two team colours are set on this client's own catalogue and differ from the fixed
        // white, red, green and magenta, so a mixed-up case shows. JoinTeam is not called, so the
        // local side comes from the team given to Add.
        m.In(a, [&] {
            game::DataModel::instance->teamA_Color = engine::Color(0.1f, 0.2f, 0.9f, 1);
            game::DataModel::instance->teamB_Color = engine::Color(0.9f, 0.3f, 0.1f, 1);
            engine::Color got = a.Match()->GetTeamColor(c.asked);
            EXPECT_EQ(got, c.expected)
                << engine::EnumName(c.mode) << " chosen " << engine::EnumName(c.chosen) << " asked "
                << engine::EnumName(c.asked);
            return 0;
        });
    }
}

TEST(TeamMates, AreOnTheLocalPlayersTeamAndNeverOnNone) {
    MatchWorlds m(GameMode::TeamFight, 3);
    MatchClient& a = m.Add();
    ASSERT_TRUE(m.Enter(a));
    EXPECT_FALSE(a.Match()->IsTeamMate(TeamID::TeamA));  // no local character yet
    m.JoinTeam(a, TeamID::TeamA);
    // The answer depends on the local character's team, so the character must exist before the
    // answers can be anything but false.
    ASSERT_TRUE(m.StepUntil([&] { return a.Ours() != nullptr; }));
    m.Step();
    EXPECT_TRUE(a.Match()->IsTeamMate(TeamID::TeamA));
    EXPECT_FALSE(a.Match()->IsTeamMate(TeamID::TeamB));
    EXPECT_FALSE(a.Match()->IsTeamMate(TeamID::None));
}

// InventoryItem is what the test counts, and NetworkView gives the crate the view id by which it
// is known on the other client.
const char* const kSavedCrate = R"({"components": [{"type": "NetworkView"},
                                                   {"type": "InventoryItem"}]})";

TEST(SavedWorld, IsRebuiltByItsCreatorAndReachesTheOthers) {
    MatchWorlds m(GameMode::Sandbox, 3);
    // Set before any client is added, so that both know the template: the creator builds the crate
    // from it, and the joiner needs it to make its copy.
    m.beforeMenu = [](MatchClient& c) {
        c.World().Templates().AddFromJson("SavedCrate", kSavedCrate);
    };
    MatchClient& creator = m.Add();
    MatchClient& joiner = m.Add();
    m.In(creator, [&] {
        game::InventoryItemRecord crate;
        crate.prefabName = "SavedCrate";
        crate.pos = {3, 1, 4};
        crate.rot = {0, 90, 0};
        // The two unusable records stand before the good one. A rebuild that stopped at the first
        // bad record would leave no crate at all.
        game::InventoryItemRecord unnamed = crate, missing = crate;
        unnamed.prefabName = "";
        missing.prefabName = "NoSuchTemplate";
        GameController::gameConfigData->savedGame.items =
            std::vector<game::InventoryItemRecord>{unnamed, missing, crate};
        return 0;
    });
    // The joiner has no saved items of its own. The flag tells it that the room holds a saved
    // world, so it too drops the map's own crate.
    joiner.Session()->savedGameRoom = true;
    ASSERT_TRUE(m.Enter(creator));
    // The map's own sandbox objects make way for the saved ones at once.
    EXPECT_EQ(creator.World().Find("Crate"), nullptr);
    EXPECT_EQ(creator.World().FindObjectsOfType<game::InventoryItem>().size(), 0u);
    // The saved objects do not come back in the frame of entry: the count is 0 just before this
    // wait and 1 after it.
    m.StepFor(1.6);
    auto items = creator.World().FindObjectsOfType<game::InventoryItem>();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->GetTransform().Position(), engine::Vec3(3, 1, 4));
    // Angles are compared with a tolerance because they pass through a rotation and back, unlike
    // the position, which must match exactly.
    EXPECT_NEAR(items[0]->GetTransform().Rotation().EulerAngles().y, 90, 0.01);
    ASSERT_TRUE(m.Enter(joiner));
    m.StepFor(0.5);
    auto arrived = joiner.World().FindObjectsOfType<game::InventoryItem>();
    ASSERT_EQ(arrived.size(), 1u);
    // A view id other than 0 shows that the crate is a networked object and not a local one.
    EXPECT_NE(arrived[0]->GetEntity().GetComponent<engine::NetworkView>()->ViewId(), 0);
    EXPECT_EQ(joiner.World().Find("Crate"), nullptr);
    // Leaving the map forgets the saved world and tells the session.
    m.In(creator, [&] { return creator.World().Scenes().LoadSceneNow("TestMenu"); });
    // savedGame.items is optional; after leaving it is empty again, so the next map does not
    // rebuild this world.
    EXPECT_FALSE(m.In(creator, [] { return GameController::gameConfigData->savedGame.items; }));
    EXPECT_EQ(creator.Session()->leaves, 1);
}

TEST(Leaving, GoesToTheMainMenuUnlessAlreadyThere) {
    MatchWorlds m(GameMode::PvP, 3);
    // The client's world needs a scene of this name, or the request to load the menu would have
    // nothing to open.
    m.beforeMenu = [](MatchClient& c) {
        c.World().Scenes().AddScene("MainMenu", R"({"objects": [{"name": "Menu"}]})");
    };
    MatchClient& a = m.Add();
    ASSERT_TRUE(m.Enter(a));
    EXPECT_FALSE(m.In(a, [] { return GameController::isInMaimMenu(); }));
    m.In(a, [] {
        GameController::GoToMainMenu();
        return 0;
    });
    // GoToMainMenu only asks for the scene; the change happens in the next step.
    m.Step();
    EXPECT_EQ(a.World().Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(m.In(a, [] { return GameController::isInMaimMenu(); }));
    m.In(a, [] {
        GameController::GoToMainMenu();
        return 0;
    });
    // The second call came from within the menu, so it must not have queued another load.
    EXPECT_FALSE(a.World().Scenes().HasPendingLoad());
}

TEST(RoomProperties, ReadNumbersOfAnyKindThroughTheirDecimalText) {
    namespace rp = game::RoomProperties;
    struct Case {
        netservice::Value stored;
        std::optional<std::uint8_t> asByte;
    };
    // Each value is judged by its text: a double 3 reads as "3" and passes, 1.5 is not whole, "1x"
    // has a stray letter, and 256 and -1 lie outside 0 to 255. An empty result means refused,
    // which differs from a stored 0.
    const Case cases[] = {
        {std::uint8_t(7), 7},     {std::int32_t(7), 7},    {std::int16_t(255), 255},
        {std::string("12"), 12},  {std::int32_t(256), {}}, {std::int32_t(-1), {}},
        {std::string("1x"), {}},  {std::string(""), {}},   {1.5f, {}},
        {netservice::Vec3{}, {}}, {double(3), 3},
    };
    for (const Case& c : cases) {
        netservice::PropertyMap props{{"mp", c.stored}};
        EXPECT_EQ(rp::ReadByte(props, "mp"), c.asByte) << netservice::Describe(c.stored);
    }
    EXPECT_EQ(rp::ReadInt({}, "sv"), std::nullopt);
    // The text must give back the same double, bit for bit, or clients would end periods at
    // different moments. 0.1 + 0.2 needs 17 digits, 0.30000000000000004; a shorter text would
    // return 0.3.
    for (double t : {1.0, 1234.56789012345, 0.1 + 0.2, 86400.000001}) {
        netservice::PropertyMap props{{"st", rp::StartTimeText(t)}};
        EXPECT_EQ(rp::StartTime(props), t);
    }
    EXPECT_EQ(rp::StartTime({{"st", std::string("soon")}}), std::nullopt);
    // "nan" can be parsed as a floating-point number, yet it is no usable time: every ordering
    // comparison with it is false.
    EXPECT_EQ(rp::StartTime({{"st", std::string("nan")}}), std::nullopt);
    // A start time stored as a number, not as text, is accepted too.
    EXPECT_EQ(rp::StartTime({{"st", 12.5}}), 12.5);
}

}  // namespace
