// Saved sandbox worlds through the game binary as a player would use it: a world file taken in
// and written out again unchanged, refusals that exit with 2, say why and change nothing, and a
// room of two clients started from the save that shows its objects where they were saved.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/json/Json.h"
#include "net/ProcessRunner.h"

namespace {

using nettest::ProcessRunner;
namespace fs = std::filesystem;

// The export test compares the written file with this text byte for byte, so its spacing, its key
// order and the comma after the last object are part of what is checked. 12.5 and -3.75 have exact
// binary forms, so rounding cannot change them on the way through.
const std::string kTown =
    "{ \"scene_name\": \"City\",\"custom_game_title\": \"Town\",\"objects\": ["
    "{\"catId\": 2,\"id\": 0,\"prefab\": \"Building_House\",\"px\": 12.5,\"py\": 0,\"pz\": -3.75,"
    "\"rx\": 0,\"ry\": 90,\"rz\": 0},]}";

class SavedWorldFiles : public testing::Test {
protected:
    // The process id and the test name go into the directory name, so tests running at once in
    // different processes do not share a store.
    SavedWorldFiles() {
        dir = fs::temp_directory_path() /
              ("tr-saves-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~SavedWorldFiles() override { fs::remove_all(dir); }

    std::string File(const std::string& name) const { return (dir / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is handed to a game process. Binary mode keeps them as given.
        std::ofstream(File(name), std::ios::binary) << text;
        return File(name);
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs the game on this test's store; its exit status, and what it wrote to `errors`.
    int Run(std::vector<std::string> args, std::string* errors = nullptr, double seconds = 60) {
        // Each call starts a new process on the same data directory. A world imported by one call
        // can therefore be found by the next, and what a test reads back has gone through the
        // disk.
        std::vector<std::string> argv{TR_GAME_PATH, "--quiet", "--data-dir", File("data")};
        argv.insert(argv.end(), args.begin(), args.end());
        ProcessRunner game(argv);
        EXPECT_TRUE(game.Started());
        EXPECT_TRUE(game.Wait(seconds));
        if (errors) *errors = game.Errors();
        return game.ExitCode();
    }

    fs::path dir;
};

TEST_F(SavedWorldFiles, AnImportedWorldExportsUnchanged) {
    ASSERT_EQ(Run({"--import-save", Write("town.json", kTown)}), 0);
    ASSERT_EQ(Run({"--export-save", "Town", File("out.json")}), 0);
    EXPECT_EQ(Read("out.json"), kTown);
}

TEST_F(SavedWorldFiles, RefusalsExitWithTwoSayWhyAndChangeNothing) {
    ASSERT_EQ(Run({"--import-save", Write("town.json", kTown)}), 0);
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    std::string other = kTown;
    // The quotes belong to the match, which makes it 6 characters. A title not yet in the store
    // means the two files built from this text cannot be refused for existing already, so their
    // refusal has to come from the map or the item.
    other.replace(other.find("\"Town\""), 6, "\"Other\"");
    std::string unknownMap = other;
    unknownMap.replace(unknownMap.find("City"), 4, "Atlantis");
    std::string unknownItem = other;
    // This starts again from the renamed text and not from the one with the unknown map, so each
    // file has a single thing wrong with it.
    unknownItem.replace(unknownItem.find("Building_House"), 14, "Flying_Saucer");
    // The cut file keeps the first 60 characters of the world, which end right after the "objects"
    // key and before its colon, so the JSON is incomplete. The missing file is a path that no step
    // writes.
    for (const Case& c : {Case{{"--import-save", File("town.json")}, "exists already"},
                          Case{{"--import-save", Write("map.json", unknownMap)}, "Atlantis"},
                          Case{{"--import-save", Write("item.json", unknownItem)}, "Flying_Saucer"},
                          Case{{"--import-save", Write("cut.json", kTown.substr(0, 60))}, "no JSON"},
                          Case{{"--import-save", File("missing.json")}, "cannot read"},
                          Case{{"--export-save", "Nowhere", File("x.json")}, "no saved game"},
                          Case{{"--headless", "--load-save", "Nowhere", "--seconds", "1"}, "no saved game"}}) {
        std::string errors;
        EXPECT_EQ(Run(c.args, &errors), 2) << c.args[1];
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
    }
    // A refused export must not leave an empty or partial file behind.
    EXPECT_FALSE(fs::exists(File("x.json")));
    // The one save is still there, as it was.
    ASSERT_EQ(Run({"--export-save", "Town", File("after.json")}), 0);
    EXPECT_EQ(Read("after.json"), kTown);
    // Two of the refused files carried the title Other, so a 2 here shows that neither was stored
    // before its fault was found.
    EXPECT_EQ(Run({"--export-save", "Other", File("other.json")}), 2);
}

TEST_F(SavedWorldFiles, ARoomStartedFromASaveShowsItsObjectsOnEveryClient) {
    ASSERT_EQ(Run({"--import-save", Write("town.json", kTown)}), 0);
    // The run simulates 4 seconds, while the 120 is how long the test waits for the process to
    // end.
    ASSERT_EQ(Run({"--headless", "--load-save", "Town", "--clients", "2", "--seconds", "4",
                   "--summary", File("summary.json")},
                  nullptr, 120),
              0);
    engine::JsonDocument doc;
    std::string error;
    ASSERT_TRUE(engine::Json::ParseFile(File("summary.json"), doc, &error)) << error;
    EXPECT_STREQ(doc["map"].GetString(), "City");
    EXPECT_STREQ(doc["mode"].GetString(), "Sandbox");
    const auto& clients = doc["clients"];
    // The size is asserted before the loop, because with an empty list the checks inside would be
    // skipped and the test would pass.
    ASSERT_EQ(clients.Size(), 2u);
    for (const auto& c : clients.GetArray()) {
        // A room of the save's own, and only the save's things in it: not the map's cars.
        EXPECT_STREQ(c["room"]["name"].GetString(), "Town");
        EXPECT_EQ(c["vehicles"].Size(), 0u) << c["name"].GetString();
        const auto& objects = c["sandboxObjects"];
        // This has to stop the test on failure, since the next lines index element 0.
        ASSERT_EQ(objects.Size(), 1u);
        const auto& house = objects[0];
        EXPECT_STREQ(house["template"].GetString(), "Building_House");
        EXPECT_NEAR(house["position"][0].GetDouble(), 12.5, 1e-4);
        EXPECT_NEAR(house["position"][1].GetDouble(), 0, 1e-4);
        EXPECT_NEAR(house["position"][2].GetDouble(), -3.75, 1e-4);
        EXPECT_NEAR(house["rotation"][1].GetDouble(), 90, 1e-3);
        EXPECT_EQ(house["heldBy"].GetInt(), 0);
    }
}

}  // namespace
