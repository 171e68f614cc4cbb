// Saved worlds as files: an export writes the record text exactly, an import of it brings the
// same save back, and an import that does not read, names a map or an item the game does not
// have, or would replace a save of the same title is refused and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/StorageKeys.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "sandbox/GameSavingManager.h"
#include "sandbox/SavedGameFiles.h"

using game::GameSavingManager;
namespace files = game::SavedGameFiles;

namespace {

// The comma after the last object belongs to the record text. The round trip compares byte for
// byte, so spacing, key order and number format all count here.
const std::string kTown =
    "{ \"scene_name\": \"City\",\"custom_game_title\": \"Town \\\"one\\\"\",\"objects\": ["
    "{\"catId\": 0,\"id\": 1,\"prefab\": \"Prop_Crate\",\"px\": 12.5,\"py\": 0,\"pz\": -3.75,"
    "\"rx\": 0,\"ry\": 359.5,\"rz\": 0},]}";

// Gives each test an empty directory for its files and a fresh world for its store, so that no
// save carries over from one test to the next.
class SaveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The test's name keeps directories apart. For a parameterized test the name contains a
        // slash, as in ChangeNothing/SameTitle, which gives a nested path, hence
        // create_directories below.
        dir = std::filesystem::temp_directory_path() /
              ("tr-save-files-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run may have left if it ended before TearDown.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        world = std::make_unique<engine::World>(engine::WorldOptions{});
        // The save functions take no world argument. They work on the one this scope makes
        // current, so it stays open for the whole test.
        scope = std::make_unique<engine::World::Scope>(*world);
    }
    void TearDown() override {
        // The scope refers to the world and has to end before the world is destroyed.
        scope.reset();
        world.reset();
        std::filesystem::remove_all(dir);
        engine::Log::SetEcho(true);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        // Binary mode keeps line ends as they are. The temporary stream closes at the end of this
        // statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The raw stored list of titles, compared before and after an import to show that nothing was
    // added.
    std::string Titles() { return world->Store().GetString(game::StorageKeys::AllGameTitles); }

    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::World::Scope> scope;
};

TEST_F(SaveFiles, AnImportedFileExportsToTheSameText) {
    std::string title, error;
    ASSERT_TRUE(files::Import(Write("town.json", kTown), title, error)) << error;
    EXPECT_EQ(title, "Town \"one\"");
    EXPECT_EQ(GameSavingManager::GetSavedGamesList(), std::vector<std::string>{title});
    auto info = GameSavingManager::GetSavedGame(title);
    ASSERT_TRUE(info);
    // -3.75 has an exact float value, so plain equality holds.
    EXPECT_EQ((*info->items)[0].pos.z, -3.75f);
    std::string out = (dir / "out.json").string();
    ASSERT_TRUE(files::Export(title, out, error)) << error;
    EXPECT_EQ(Read(out), kTown);
}

TEST_F(SaveFiles, AnExportOfAnUnknownTitleWritesNoFile) {
    std::string error;
    std::string out = (dir / "none.json").string();
    EXPECT_FALSE(files::Export("Nope", out, error));
    // The message has to name the title that was asked for.
    EXPECT_NE(error.find("Nope"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out));
}

struct RefusedCase {
    const char* name;
    const char* from;  // replaced in the town's record
    const char* to;
    const char* reason;  // part of the message
};

// Each case first imports the intact town, then a record changed in one place, and expects the
// second import to leave the store as it was.
class RefusedImports : public SaveFiles, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedImports, ChangeNothing) {
    // One save is there already.
    std::string title, error;
    ASSERT_TRUE(files::Import(Write("town.json", kTown), title, error)) << error;
    std::string before = Titles();
    std::string record = kTown;
    // An empty `from` leaves the record untouched, which makes it a second import of the same
    // title.
    if (*GetParam().from) {
        auto at = record.find(GetParam().from);
        // Guards the cases themselves: if kTown changes and the text is no longer in it, the test
        // stops here instead of importing an unchanged record.
        ASSERT_NE(at, std::string::npos);
        record.replace(at, std::string(GetParam().from).size(), GetParam().to);
    }
    std::string newTitle;
    EXPECT_FALSE(files::Import(Write("other.json", record), newTitle, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(Titles(), before);
    // Only the UnknownMap case uses this title. It shows that the record itself was not stored
    // either, besides the list of titles.
    EXPECT_FALSE(world->Store().HasKey("saved_game:Town two"));
    EXPECT_EQ(GameSavingManager::GetSavedGame(title)->items->size(), 1u);
}

// Most cases keep the town's title, so the expected reason tells the intended refusal from "exists
// already". UnknownMap changes the title along with the map. Truncated cuts the closing "},]}", so
// the text ends after "rz": 0 inside an open object.
INSTANTIATE_TEST_SUITE_P(
    Imports, RefusedImports,
    ::testing::Values(
        RefusedCase{"SameTitle", "", "", "exists already"},
        RefusedCase{"UnknownMap", "City\",\"custom_game_title\": \"Town \\\"one\\\"\"",
                    "Atlantis\",\"custom_game_title\": \"Town two\"", "Atlantis"},
        RefusedCase{"UnknownItem", "Prop_Crate\",", "No_Such_Thing\",", "No_Such_Thing"},
        RefusedCase{"PathForAnItem", "Prop_Crate\",", "../scenes/City\",", "no item"},
        RefusedCase{"NotAnInventoryItem", "Prop_Crate\",", "PlayerPrefab\",", "no item"},
        RefusedCase{"Truncated", "},]}", "", "no JSON"},
        RefusedCase{"SeparatorInTitle", "Town \\\"one\\\"", "Town|||two", "|||"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFiles, AMissingFileIsRefused) {
    std::string title, error;
    EXPECT_FALSE(files::Import((dir / "missing.json").string(), title, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    // With nothing imported before, the list of titles is still empty.
    EXPECT_EQ(Titles(), "");
}

TEST_F(SaveFiles, AMapNameIsMatchedWithoutRegardToCase) {
    std::string record = kTown;
    record.replace(record.find("City"), 4, "cItY");
    // An empty string from CheckImport means the record is accepted; otherwise it would hold the
    // reason.
    EXPECT_EQ(files::CheckImport(record), "");
}

}  // namespace
