/*
 * Tests the key-value store in memory, on disk and inside a World, then the JSON helpers. The
 * tests on disk close a store by leaving its scope and open another on the same path, so what the
 * second one reads must have come from the file. Two tests hand the same path to a World and look
 * at an unreadable file and at changes written without a call to Save. The JSON tests need neither
 * a file nor a world.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/store/KeyValueStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// The process id and the test name are both part of the folder name, so tests running side by side
// in several processes do not open the same file.
class StoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tr-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run under the same process id may have left. The folder is
        // not created again here, so a store opened on this path has to make its parent folder
        // itself.
        fs::remove_all(dir);
        path = (dir / "prefs.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string path;
};
}  // namespace

TEST(Store, AbsentKeysReadAsTheirDefaults) {
    KeyValueStore store;
    // The default of -1 tells an absent key apart from a stored 0.
    EXPECT_EQ(store.GetInt("Currency", -1), -1);
    EXPECT_EQ(store.GetInt("PlayerExp"), 0);
    EXPECT_EQ(store.GetString("PlayerName"), "");
    EXPECT_FLOAT_EQ(store.GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_FALSE(store.HasKey("PlayerExp"));
    store.SetInt("PlayerExp", 12);
    EXPECT_TRUE(store.HasKey("PlayerExp"));
    // A key of another type reads as the default of the asked type.
    EXPECT_EQ(store.GetString("PlayerExp", "none"), "none");
    store.DeleteKey("PlayerExp");
    EXPECT_EQ(store.GetInt("PlayerExp", 3), 3);
}

TEST_F(StoreFile, ValuesPersistAcrossReopenWithAndWithoutExplicitSave) {
    {
        KeyValueStore store(path);
        store.SetInt("Currency", 250);
        store.SetFloat("Sensitivity", 0.3f);
        // The quote and semicolon would end an SQL literal if the text were pasted into a
        // statement; it has to come back character for character.
        store.SetString("PlayerName", "Robin'; DROP TABLE prefs; --");
        store.Save();
        store.SetString("SelectedHat", "hat_cowboy");  // flushed when the store closes
    }
    KeyValueStore store(path);
    EXPECT_EQ(store.GetInt("Currency"), 250);
    EXPECT_FLOAT_EQ(store.GetFloat("Sensitivity"), 0.3f);
    EXPECT_EQ(store.GetString("PlayerName"), "Robin'; DROP TABLE prefs; --");
    EXPECT_EQ(store.GetString("SelectedHat"), "hat_cowboy");
}

TEST_F(StoreFile, DeletesPersistToo) {
    {
        KeyValueStore store(path);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.Save();
        // Deleted after the Save, so the file already holds "a" and closing the store has to
        // remove it there.
        store.DeleteKey("a");
    }
    {
        KeyValueStore store(path);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        // The order within one session counts: if the wipe reached the file after the new value,
        // "c" would be lost as well.
        store.DeleteAll();
        store.SetInt("c", 3);
    }
    KeyValueStore store(path);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c"), 3);
}

TEST_F(StoreFile, ACorruptFileIsKeptAsideAndTheGameStartsFresh) {
    // An ofstream does not create folders, so this one has to exist before the file is written.
    fs::create_directories(dir);
    {
        std::ofstream out(path, std::ios::binary);
        // The text has no line break, so the getline further down gets all of it in one string.
        out << "this is not a database, it is a shopping list: eggs, milk"
            << std::string(4096, 'x');
    }
    World world(WorldOptions{.storePath = path});
    EXPECT_TRUE(world.Logs().Contains("kept aside"));
    EXPECT_EQ(world.Store().GetInt("Currency", -1), -1);
    world.Store().SetInt("Currency", 5);
    EXPECT_TRUE(world.Store().Save());
    int asideFiles = 0;
    for (auto& entry : fs::directory_iterator(dir)) {
        // Skips the fresh database that now stands under the original name and counts the renamed
        // one.
        if (entry.path().filename().string().find(".corrupt-") == std::string::npos) continue;
        ++asideFiles;
        std::ifstream in(entry.path());
        std::string first;
        std::getline(in, first);
        EXPECT_NE(first.find("shopping list"), std::string::npos);  // nothing was lost
    }
    EXPECT_EQ(asideFiles, 1);
}

TEST_F(StoreFile, WorldFlushesOnPauseAndPeriodically) {
    {
        World world(WorldOptions{.storePath = path});
        world.Store().SetInt("MenuLaunchesCount", 3);
        world.SetApplicationPaused(true);
        // Another reader sees the value while the world is still running.
        KeyValueStore reader(path);
        EXPECT_EQ(reader.GetInt("MenuLaunchesCount"), 3);
        world.SetApplicationPaused(false);
        world.Store().SetInt("MenuLaunchesCount", 4);
        // Six seconds at 60 frames a second, with no Save and no new pause after the 4 was set, so
        // a periodic flush must have written it.
        world.RunFrames(6 * 60);
        KeyValueStore later(path);
        EXPECT_EQ(later.GetInt("MenuLaunchesCount"), 4);
    }
}

TEST(Json, TrailingCommasAndMissingKeys) {
    JsonDocument doc;
    std::string error;
    ASSERT_TRUE(
        Json::Parse(R"({"items": [{"name": "crate", "pos": [1, 2, 3,],},], "n": 4})", doc, &error))
        << error;
    // The comma after the crate object must not add an empty second element.
    EXPECT_EQ(doc["items"].Size(), 1u);
    EXPECT_EQ(Json::GetString(doc["items"][0], "name"), "crate");
    EXPECT_EQ(Json::GetString(doc, "missing"), "");
    EXPECT_EQ(Json::GetInt(doc, "missing"), 0);
    EXPECT_FALSE(Json::GetBool(doc, "missing"));
    EXPECT_EQ(Json::GetInt(doc, "n"), 4);
    // The text ends where a value should follow, so parsing fails and the message tells the
    // position.
    EXPECT_FALSE(Json::Parse("{\"a\": ", doc, &error));
    EXPECT_NE(error.find("offset"), std::string::npos);
}

TEST(Json, DecimalTextRoundTripsExactlyWhateverTheLocale) {
    const double values[] = {0.1, 1234.5678901234, -0.0001, 1e20, 1.0 / 3.0};
    for (double v : values) {
        std::string text = Json::FormatDecimal(v);
        EXPECT_EQ(text.find(','), std::string::npos);
        auto back = Json::ParseDecimal(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Compared exactly on purpose: 1.0 / 3.0 written with six digits would read back as
        // 0.333333, a different double.
        EXPECT_EQ(*back, v);
    }
    EXPECT_EQ(Json::FormatDecimal(0.5f), "0.5");
    // The whole text must be a number; a parser that stops at the first odd character would return
    // 12 here.
    EXPECT_FALSE(Json::ParseDecimal("12abc").has_value());
    EXPECT_FALSE(Json::ParseDecimal("").has_value());
}
