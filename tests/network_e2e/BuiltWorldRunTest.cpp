// A sandbox world built as players build one: four clients of one process each take objects
// and cars out of the inventory by clicks, put them down in their own part of the map and the
// first one saves the world from the pause window; a second run starts a room from that save
// and every client shows every object where it was saved.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "net/ProcessRunner.h"

namespace {

using nettest::ProcessRunner;
namespace fs = std::filesystem;

constexpr int kClients = 4;
constexpr int kObjects = 100;
constexpr int kVehicles = 10;
constexpr const char* kVehicle = "Car_Sedan";  // the one free car
const std::vector<std::string> kProps = {"Prop_Crate", "Prop_Barrel",      "Prop_Tire",
                                         "Prop_TrafficCone", "Prop_Ramp", "Prop_Fence",
                                         "Prop_Ladder"};
// A saved position is written with 7 significant digits; a car's copies follow its stream,
// which carries centimetres and tenths of a degree.
constexpr double kRecordPrecision = 1e-4;
constexpr double kCarStreamMetres = 0.0101;
constexpr double kCarStreamDegrees = 0.11;

struct Placed {
    std::string prefab;
    double pos[3];
    double rot[3];
};

std::string Event(double t, int client, const std::string& what) {
    std::ostringstream s;
    s << "{\"t\": " << t << ", \"client\": " << client << ", " << what << "}";
    return s.str();
}

// Every client brings its share, each thing on a grid of its own, 6 m apart: it stands where
// the spawn puts it, is let go of and the window opens again for the next. The first client
// then saves the world as "Town".
std::string BuildScript(double* end) {
    std::vector<std::string> events;
    double last = 0;
    for (int c = 0; c < kClients; ++c) {
        std::vector<std::pair<std::string, std::string>> items;
        for (int i = c; i < kObjects; i += kClients)
            items.emplace_back("Props", kProps[static_cast<size_t>(i) % kProps.size()]);
        for (int i = c; i < kVehicles; i += kClients) items.emplace_back("Vehicles", kVehicle);
        double t = 1.0;
        for (size_t k = 0; k < items.size(); ++k) {
            double x = -22.0 + static_cast<double>(k % 8) * 6;
            double z = -50.0 + c * 25 + static_cast<double>(k / 8) * 6;
            std::ostringstream at;
            at << "\"teleport\": [" << x << ", 1, " << z << "], \"yaw\": 0";
            events.push_back(Event(t, c, at.str()));
            events.push_back(Event(t + 0.05, c, "\"click\": \"InventoryBtn\""));
            events.push_back(Event(t + 0.1, c, "\"click\": \"Tab_" + items[k].first + "\""));
            events.push_back(Event(t + 0.15, c, "\"click\": \"Item_" + items[k].second + "\""));
            // The window stays locked for a moment after a spawn.
            events.push_back(Event(t + 1.1, c, "\"click\": \"Close\""));
            events.push_back(Event(t + 1.15, c, "\"click\": \"Drop\""));
            t += 1.25;
        }
        last = std::max(last, t);
    }
    double s = last + 1;
    for (const std::string& e :
         {Event(s, 0, "\"key\": \"Escape\""), Event(s + 0.05, 0, "\"keyUp\": \"Escape\""),
          Event(s + 0.2, 0, "\"click\": \"SaveGame\""), Event(s + 0.3, 0, "\"click\": \"NameInput\""),
          Event(s + 0.4, 0, "\"type\": \"Town\""), Event(s + 0.5, 0, "\"click\": \"Save\"")})
        events.push_back(e);
    *end = s + 1.5;
    std::string text = "[";
    for (size_t i = 0; i < events.size(); ++i) text += (i ? ",\n" : "") + events[i];
    return text + "]";
}

double AngleApart(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

class BuiltWorld : public testing::Test {
protected:
    BuiltWorld() {
        dir = fs::temp_directory_path() / ("tr-built-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    ~BuiltWorld() override { fs::remove_all(dir); }
    std::string File(const std::string& name) const { return (dir / name).string(); }
    int Run(std::vector<std::string> args, std::string* errors = nullptr) {
        std::vector<std::string> argv{TR_GAME_PATH, "--quiet", "--headless", "--data-dir",
                                      File("data")};
        argv.insert(argv.end(), args.begin(), args.end());
        ProcessRunner game(argv);
        EXPECT_TRUE(game.Started());
        EXPECT_TRUE(game.Wait(240));
        if (errors) *errors = game.Errors();
        return game.ExitCode();
    }
    static void Load(const std::string& path, engine::JsonDocument& doc) {
        std::string error;
        ASSERT_TRUE(engine::Json::ParseFile(path, doc, &error)) << error;
    }
    // A run of the four clients that must end well; its summary.
    void Play(std::vector<std::string> args, const std::string& summary, engine::JsonDocument& doc) {
        args.insert(args.end(), {"--clients", std::to_string(kClients), "--summary", File(summary)});
        std::string errors;
        ASSERT_EQ(Run(args, &errors), 0) << errors;
        Load(File(summary), doc);
        ASSERT_TRUE(doc.IsObject() && doc["clients"].IsArray());
        ASSERT_EQ(doc["clients"].Size(), static_cast<unsigned>(kClients));
    }
    fs::path dir;
};

TEST_F(BuiltWorld, FourBuildersSaveAHundredObjectsAndTenCarsAndANewRoomShowsThemAllInPlace) {
    double end = 0;
    std::ofstream(File("build.json")) << BuildScript(&end);
    engine::JsonDocument built;
    ASSERT_NO_FATAL_FAILURE(Play({"--mode", "Sandbox", "--map", "Sandbox", "--script",
                                  File("build.json"), "--seconds", std::to_string(end)},
                                 "built.json", built));
    const auto& builders = built["clients"];
    for (const auto& c : builders.GetArray()) {
        const auto& objects = c["sandboxObjects"];
        EXPECT_EQ(objects.Size(), static_cast<unsigned>(kObjects + kVehicles)) << c["name"].GetString();
        int cars = 0;
        for (const auto& o : objects.GetArray()) {
            cars += std::string(o["template"].GetString()) == kVehicle;
            EXPECT_EQ(o["heldBy"].GetInt(), 0) << "everything was let go of";
        }
        EXPECT_EQ(cars, kVehicles);
    }
    ASSERT_EQ(builders[0]["saves"].Size(), 1u);
    const std::string title = builders[0]["saves"][0].GetString();
    EXPECT_EQ(title.rfind("Town game_", 0), 0u) << title;

    ASSERT_EQ(Run({"--export-save", title, File("town.json")}), 0);
    engine::JsonDocument record;
    Load(File("town.json"), record);
    std::vector<Placed> saved;
    for (const auto& o : record["objects"].GetArray())
        saved.push_back({o["prefab"].GetString(),
                         {o["px"].GetDouble(), o["py"].GetDouble(), o["pz"].GetDouble()},
                         {o["rx"].GetDouble(), o["ry"].GetDouble(), o["rz"].GetDouble()}});
    ASSERT_EQ(saved.size(), static_cast<size_t>(kObjects + kVehicles));

    engine::JsonDocument loaded;
    ASSERT_NO_FATAL_FAILURE(Play({"--load-save", title, "--seconds", "3"}, "loaded.json", loaded));
    const auto& players = loaded["clients"];
    for (unsigned i = 0; i < players.Size(); ++i) {
        const auto& c = players[i];
        const std::string who = c["name"].GetString();
        EXPECT_EQ(std::string(c["room"]["name"].GetString()), title) << who;
        EXPECT_EQ(c["vehicles"].Size(), static_cast<unsigned>(kVehicles)) << who;
        const auto& shown = c["sandboxObjects"];
        ASSERT_EQ(shown.Size(), saved.size()) << who;
        std::vector<bool> taken(shown.Size(), false);
        for (const Placed& s : saved) {
            // The nearest object of that template not matched yet.
            int best = -1;
            double bestApart = 0;
            for (unsigned k = 0; k < shown.Size(); ++k) {
                if (taken[k] || s.prefab != shown[k]["template"].GetString()) continue;
                double apart = 0;
                for (int a = 0; a < 3; ++a)
                    apart = std::max(apart, std::fabs(shown[k]["position"][a].GetDouble() - s.pos[a]));
                if (best < 0 || apart < bestApart) {
                    best = static_cast<int>(k);
                    bestApart = apart;
                }
            }
            ASSERT_GE(best, 0) << who << " lacks a " << s.prefab;
            taken[static_cast<size_t>(best)] = true;
            // Only the room's creator has the cars at full precision; the others follow it.
            bool streamed = s.prefab == kVehicle && i > 0;
            EXPECT_LE(bestApart, streamed ? kCarStreamMetres : kRecordPrecision)
                << who << ": " << s.prefab << " at " << s.pos[0] << ", " << s.pos[1] << ", "
                << s.pos[2];
            for (int a = 0; a < 3; ++a)
                EXPECT_LE(AngleApart(shown[static_cast<unsigned>(best)]["rotation"][a].GetDouble(),
                                     s.rot[a]),
                          streamed ? kCarStreamDegrees : 1e-3)
                    << who << ": " << s.prefab << " turned";
        }
    }
}

}  // namespace
