/*
 * Checks two plain records without any scene file. The first tests cover the match settings: their
 * defaults, a game mode fetched through a replaceable static source, and fields filled from JSON.
 * The last one covers how an inventory item derives its prefab name from its entity's name.
 */
#include <gtest/gtest.h>

#include "core/GameConfigData.h"
#include "core/InventoryItem.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/World.h"

using namespace game;

namespace {

TEST(GameConfigData, AFreshMatchConfigurationHasTwoHundredSecondPeriodsAndNoSavedWorld) {
    GameConfigData config;
    EXPECT_DOUBLE_EQ(config.levelDuration, 200);
    EXPECT_FALSE(config.savedGame.items.has_value());
    EXPECT_EQ(config.gameMode(), GameMode::PvP);  // nothing selected yet
}

TEST(GameConfigData, TheGameModeIsReadFromTheNetworkSessionsSelection) {
    GameMode selected = GameMode::ZombieSurvival;
    // The lambda holds a reference to the local variable, so a later change to `selected` shows
    // through the same config object; the mode is asked for on each call, not copied at
    // construction.
    GameConfigData::gameModeSource = [&] { return selected; };
    GameConfigData config;
    EXPECT_EQ(config.gameMode(), GameMode::ZombieSurvival);
    selected = GameMode::TeamFight;
    EXPECT_EQ(config.gameMode(), GameMode::TeamFight);
    // The source is static and outlives this test, while `selected` does not, so it must be
    // cleared before returning.
    GameConfigData::gameModeSource = nullptr;
}

TEST(GameConfigData, ContentCanSetItsFields) {
    engine::JsonDocument doc;
    ASSERT_TRUE(engine::Json::Parse(
        R"({"levelDuration": 90, "savedGame": {"gameTitle": "Tower", "sceneName": "City"}})", doc));
    GameConfigData config;
    engine::FieldReadContext ctx;
    ASSERT_TRUE(engine::ReadField(doc, config, ctx)) << ctx.error;
    EXPECT_DOUBLE_EQ(config.levelDuration, 90);
    EXPECT_EQ(config.savedGame.gameTitle, "Tower");
    EXPECT_EQ(config.savedGame.sceneName, "City");
}

TEST(InventoryItem, ThePrefabNameIsTheTemplateNameWithoutCloneMarksAndBlanks) {
    engine::World world;
    world.MakeCurrent();
    struct Case {
        const char* objectName;
        const char* prefabName;
        const char* expected;
    };
    // An explicit prefab name wins over the object name. Otherwise repeated marks and inner blanks
    // go: "Big Box(Clone)(Clone)" gives "BigBox".
    const Case cases[] = {
        {"Box(Clone)", "", "Box"},
        {"Big Box(Clone)(Clone)", "", "BigBox"},
        {"Box(Clone)", "Car_Sedan", "Car_Sedan"},
        {"Tree", "", "Tree"},
    };
    for (const auto& c : cases) {
        auto* item = world.CreateEntity(c.objectName)->AddComponent<InventoryItem>();
        item->SetPrefabName(c.prefabName);
        EXPECT_EQ(item->prefabName(), c.expected) << c.objectName;
    }
}

}  // namespace
