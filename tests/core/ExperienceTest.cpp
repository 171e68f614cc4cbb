/*
 * Checks how stored experience becomes a level and how purchases and saved games reach the store.
 * Experience is a number under one key, and the level is worked out from it with a table of
 * thresholds, so tests set a level by writing that key. Shop items keep their bought state in the
 * same store and consult the level to decide whether they are locked. The last tests use a store
 * in a temporary file and open it a second time, to see what is on disk while the first is still
 * in use.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "TestCatalogue.h"
#include "core/DataModel.h"
#include "core/SavedGameStorage.h"
#include "core/ShopItem.h"
#include "core/StatisticsManager.h"
#include "engine/store/KeyValueStore.h"

using namespace game;

namespace {

// maxExp is the total experience at which the level ends, not the amount still missing: 59
// experience gives level 2 and 60.
struct LevelCase {
    int exp;
    int level;
    int maxExp;
};

TEST(Experience, LevelsFollowTheThresholdTable) {
    engine::World world;
    world.MakeCurrent();
    // Without a catalogue the default table applies.
    const LevelCase cases[] = {
        {0, 1, 30},           {29, 1, 30},        {30, 2, 60},        {59, 2, 60},
        {60, 3, 100},         {239, 6, 240},      {240, 7, 310},      {1000, 15, 1100},
        {31999, 80, 32000},   {32999, 81, 33500}, {33499, 81, 33500}, {33500, 81, 33500},
        {1000000, 81, 33500}, {-20, 1, 30},
    };
    for (const auto& c : cases) {
        // Writes the key behind DataModel's back. The level must follow at once, so it may not be
        // cached between calls.
        world.Store().SetInt("PlayerExp", c.exp);
        EXPECT_EQ(DataModel::PlayerLevelIndex(), c.level) << c.exp << " experience";
        EXPECT_EQ(DataModel::CurrentLevelMaxExp(), c.maxExp) << c.exp << " experience";
    }
    EXPECT_EQ(DataModel::DefaultExpLevels().size(), 81u);
}

TEST(Experience, ANewPlayerIsAtLevelOne) {
    engine::World world;
    world.MakeCurrent();
    EXPECT_EQ(DataModel::PlayerExp(), 0);
    EXPECT_EQ(DataModel::PlayerLevelIndex(), 1);
    EXPECT_EQ(DataModel::CurrentLevelMaxExp(), 30);
}

TEST(Experience, TheSceneMayReplaceTheTable) {
    engine::World world;
    world.MakeCurrent();
    testcatalogue::Install(world, R"("playerExpLevels": [10, 20, 40])");
    testcatalogue::LoadAndSettle(world);
    // Three thresholds give three levels. 40 reaches the last of them and changes nothing compared
    // with 39, and 500 is still level 3 of 40.
    const LevelCase cases[] = {{0, 1, 10}, {10, 2, 20}, {39, 3, 40}, {40, 3, 40}, {500, 3, 40}};
    for (const auto& c : cases) {
        world.Store().SetInt("PlayerExp", c.exp);
        EXPECT_EQ(DataModel::PlayerLevelIndex(), c.level) << c.exp;
        EXPECT_EQ(DataModel::CurrentLevelMaxExp(), c.maxExp) << c.exp;
    }
}

TEST(Experience, AddingThroughStatisticsInformsListeners) {
    engine::World world;
    world.MakeCurrent();
    int heard = 0;
    int expWhenHeard = -1;
    // Reads the experience inside the listener, which shows that the new value is stored before
    // the event is raised. The variable keeps the last reading, 25 and 10 making 35.
    StatisticsManager::ExpChanged->Add([&] {
        ++heard;
        expWhenHeard = DataModel::PlayerExp();
    });
    StatisticsManager::AddExp(25);
    StatisticsManager::AddExp(10);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(expWhenHeard, 35);
    EXPECT_EQ(world.Store().GetInt("PlayerExp"), 35);
    DataModel::AddExp(5);  // the catalogue's own add tells nobody
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(DataModel::PlayerExp(), 40);
    // 40 lies between the thresholds 30 and 60.
    EXPECT_EQ(DataModel::PlayerLevelIndex(), 2);
}

TEST(Experience, AHugeGainDoesNotWrapAround) {
    engine::World world;
    world.MakeCurrent();
    DataModel::AddExp(2'000'000'000);
    // The sum of 4,000,000,000 does not fit a 32-bit int. The experience stops at the largest
    // value instead of turning negative, which would throw the player back to level 1.
    DataModel::AddExp(2'000'000'000);
    EXPECT_EQ(DataModel::PlayerExp(), 2'147'483'647);
    EXPECT_EQ(DataModel::PlayerLevelIndex(), 81);
}

// ---- shop items -----------------------------------------------------------------------------

class ShopItemTest : public ::testing::Test {
protected:
    void SetUp() override { world.MakeCurrent(); }
    // Each call creates another entity with the same id, so all items of a test share one bought
    // state in the store, under the id followed by an underscore.
    ShopItem& Item(bool free, int openingLevel = 0) {
        auto* item = world.CreateEntity("Item")->AddComponent<ShopItem>();
        item->id = "hat_wizard";
        item->isFreeGood = free;
        item->openingLevel = openingLevel;
        return *item;
    }
    engine::World world;
};

TEST_F(ShopItemTest, BoughtMeansFreeOrAStoredOne) {
    struct Case {
        bool free;
        int stored;  // -1: absent
        bool bought;
    };
    const Case cases[] = {{true, -1, true},  {true, 0, true},  {false, -1, false},
                          {false, 0, false}, {false, 1, true}, {false, 2, false}};
    for (const auto& c : cases) {
        // Clears what the previous row stored, so that -1 really means an absent key.
        world.Store().DeleteKey("hat_wizard_");
        if (c.stored >= 0) world.Store().SetInt("hat_wizard_", c.stored);
        EXPECT_EQ(Item(c.free).IsBought(), c.bought) << "free " << c.free << " stored " << c.stored;
    }
}

TEST_F(ShopItemTest, LockedBelowItsOpeningLevelUnlessBought) {
    ShopItem& item = Item(false, 5);
    world.Store().SetInt("PlayerExp", 149);  // level 4
    ASSERT_EQ(DataModel::PlayerLevelIndex(), 4);
    EXPECT_TRUE(item.IsLocked());
    // Reaching the opening level is enough; it need not be exceeded.
    world.Store().SetInt("PlayerExp", 150);  // level 5
    EXPECT_FALSE(item.IsLocked());
    // Takes the level away again, so that only the purchase can explain why the item is open.
    world.Store().SetInt("PlayerExp", 0);
    item.SetIsBought(true);
    EXPECT_FALSE(item.IsLocked());
    EXPECT_FALSE(Item(true, 30).IsLocked());
}

class PersistentStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs and other tests out of this
        // directory, and anything left by an earlier run is removed before use.
        dir = std::filesystem::temp_directory_path() /
              ("tr-core-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "prefs.sqlite").string();
    }
    // The stores are locals of the test bodies, so they are already destroyed when the directory
    // is deleted.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string path;
};

TEST_F(PersistentStoreTest, BuyingIsOnDiskAtOnce) {
    engine::World world(engine::WorldOptions{.storePath = path});
    world.MakeCurrent();
    auto* item = world.CreateEntity("Item")->AddComponent<ShopItem>();
    item->id = "car_police";
    item->SetIsBought(true);
    {
        engine::KeyValueStore onDisk(path);  // what a crash right now would leave
        EXPECT_EQ(onDisk.GetInt("car_police_"), 1);
    }
    item->SetIsBought(false);
    EXPECT_FALSE(item->IsBought());
    // The default of -1 tells a stored 0 from an absent key: taking a purchase back writes 0 and
    // does not delete the entry.
    engine::KeyValueStore onDisk(path);
    EXPECT_EQ(onDisk.GetInt("car_police_", -1), 0);
}

TEST_F(PersistentStoreTest, SavedGamesAreOnDiskAtOnce) {
    engine::KeyValueStore store(path);
    SavedGameStorage::Write(store, "Tower game_01:02:03", "{}");
    {
        engine::KeyValueStore onDisk(path);
        EXPECT_EQ(SavedGameStorage::Read(onDisk, "Tower game_01:02:03"), "{}");
    }
    SavedGameStorage::Remove(store, "Tower game_01:02:03");
    engine::KeyValueStore onDisk(path);
    // A removed game reads as empty text, so callers cannot tell it from a game saved as empty
    // text.
    EXPECT_EQ(SavedGameStorage::Read(onDisk, "Tower game_01:02:03"), "");
}

}  // namespace
