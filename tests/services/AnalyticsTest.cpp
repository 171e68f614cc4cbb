// The analytics events as JSON lines in analytics.jsonl: each event with its parameters, the
// main menu's event before online play, and a file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "MenuWorlds.h"
#include "core/AnaliticsManager.h"
#include "core/StorageController.h"
#include "engine/json/Json.h"
#include "menu/LocalStore.h"
#include "support/CaseNames.h"

namespace {

using game::AnaliticsManager;
namespace fs = std::filesystem;

// A folder of its own for one test, removed afterwards.
class TempDir {
public:
    // The process id keeps test programs running side by side apart, and the counter keeps the
    // folders of one program apart: process 4120 gets tr-analytics-4120-1, then
    // tr-analytics-4120-2.
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("tr-analytics-" + std::to_string(::getpid()) + "-" + std::to_string(++count_));
        // Process ids come round again, so a folder left by an aborted run may bear the same name.
        // It goes first, or its old lines could be counted with the new ones. A folder that does
        // not exist is no error here.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
    // Shared by the folders of the whole process and raised before use, so the first folder is
    // number 1.
    static inline int count_ = 0;
};

// A file that cannot be opened gives an empty list and no error, so a missing file shows up in the
// tests as a wrong line count. The line break at the end adds no empty entry: "a\nb\n" gives two
// lines.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One case of the table. The call is stored rather than made, because it may run only once the
// test has a world in scope and a file set.
struct Sent {
    const char* what;
    std::function<void()> send;
    const char* event;
    // Parameter and its value as JSON.
    std::vector<std::pair<std::string, std::string>> params;
};

// Found by gtest through the namespace of its argument, so it has to stay beside Sent. A failure
// then names the case instead of dumping the bytes of the struct.
void PrintTo(const Sent& s, std::ostream* os) {
    *os << s.what;
}

class AnalyticsEvent : public ::testing::TestWithParam<Sent> {};

TEST_P(AnalyticsEvent, IsOneJsonLineWithItsParameters) {
    const Sent& s = GetParam();
    TempDir dir;
    engine::World world;
    // The manager's calls are static and name no world, so the scope has to be open before the
    // first of them.
    engine::World::Scope scope(world);
    AnaliticsManager::SetFile(dir.File("analytics.jsonl"));
    s.send();
    // An event may still be waiting to be written, so the file is read only after the flush.
    AnaliticsManager::Flush();
    std::vector<std::string> lines = Lines(dir.File("analytics.jsonl"));
    // Stops the test here when the count is wrong, since lines[0] is read next. An event broken
    // over two lines by an unescaped line break would give 2.
    ASSERT_EQ(lines.size(), 1u);
    engine::JsonDocument doc;
    ASSERT_TRUE(engine::Json::Parse(lines[0], doc)) << lines[0];
    EXPECT_EQ(engine::Json::GetString(doc, "event"), s.event);
    const engine::JsonValue* params = engine::Json::Find(doc, "params");
    ASSERT_TRUE(params && params->IsObject());
    // The loop below looks up only the expected keys, so this count is what catches a parameter
    // too many.
    EXPECT_EQ(params->MemberCount(), s.params.size());
    for (const auto& [key, json] : s.params) {
        const engine::JsonValue* v = engine::Json::Find(*params, key);
        ASSERT_NE(v, nullptr) << key;
        // Comparing the written JSON checks the type along with the value: the number 1250 is
        // written without quotes, the string "1250" with them.
        EXPECT_EQ(engine::Json::Write(*v), json) << key;
    }
}

// The expected values are JSON text, so strings carry their own quotes. In the last case the value
// a"b, line break, c must come back with a backslash before the quote and the break written as
// backslash and n.
INSTANTIATE_TEST_SUITE_P(
    Events, AnalyticsEvent,
    ::testing::Values(Sent{"the selections before online play",
                           [] {
                               AnaliticsManager::LogGameStartConfigs("pistol", "skin3", "cap",
                                                                     "boots", "e2", "s1");
                           },
                           "GameStartConfigs",
                           {{"weaponId", "\"pistol\""},
                            {"skin", "\"skin3\""},
                            {"hat", "\"cap\""},
                            {"shoes", "\"boots\""},
                            {"eyes", "\"e2\""},
                            {"smile", "\"s1\""}}},
                      Sent{"a bought item",
                           [] { AnaliticsManager::LogBuyGood("hat_pirate"); },
                           "BuyGood",
                           {{"goodId", "\"hat_pirate\""}}},
                      Sent{"the coin balance",
                           [] { AnaliticsManager::LogCurrencyCount(1250); },
                           "Currency",
                           {{"Currency", "1250"}}},
                      // Quotes and line breaks in a value stay inside its line.
                      Sent{"an id with quotes and a line break",
                           [] { AnaliticsManager::LogBuyGood("a\"b\nc"); },
                           "BuyGood",
                           {{"goodId", "\"a\\\"b\\nc\""}}}),
    testsupport::NamedByWhat<Sent>);

// No SetFile here: the manager derives its file from the store path, so prefs.sqlite in the folder
// puts analytics.jsonl in the same one.
TEST(Analytics, EventsGoBesideThePlayersSettings) {
    TempDir dir;
    engine::WorldOptions options;
    options.storePath = dir.File("prefs.sqlite");
    {
        // The inner block ends this world before the file is read. The folder is declared outside
        // it and so outlives the last write.
        engine::World world(options);
        engine::World::Scope scope(world);
        EXPECT_EQ(AnaliticsManager::File(), dir.File("analytics.jsonl"));
        AnaliticsManager::LogCurrencyCount(5);
        AnaliticsManager::LogBuyGood("x");
    }
    // Ending the run writes what was still on its way.
    EXPECT_EQ(Lines(dir.File("analytics.jsonl")).size(), 2u);
}

// Five events meet five failed writes. The log must tell of it once, not five times, and the
// events must still be found in Sent.
TEST(Analytics, AFileThatCannotBeWrittenLosesTheEventsWithOneLogLine) {
    TempDir dir;
    engine::World world;
    engine::World::Scope scope(world);
    // A folder where the file should be.
    fs::create_directories(dir.File("analytics.jsonl"));
    AnaliticsManager::SetFile(dir.File("analytics.jsonl"));
    // Flushing inside the loop gives each event a write of its own. One flush at the end could
    // fail just once and would not show that the message is not repeated.
    for (int i = 0; i < 5; ++i) {
        AnaliticsManager::LogCurrencyCount(i);
        AnaliticsManager::Flush();
    }
    EXPECT_EQ(world.Logs().Count("Analytics events not written to"), 1);
    EXPECT_EQ(AnaliticsManager::Sent().size(), 5u);
}

TEST(Analytics, PlayOnlineFromTheMainMenuSendsTheStoredSelections) {
    TempDir dir;
    menutest::MenuWorlds w;
    menutest::MenuClient& c = w.Add();
    // The file and the selections belong to the client's world, so they are set through In. In
    // hands back what its lambda returns, and the 0 is only a filler.
    c.In([&] {
        AnaliticsManager::SetFile(dir.File("analytics.jsonl"));
        game::StorageController::instance->SetSelectedGun("shotgun");
        game::StorageController::instance->SetSelectedHat("cowboy");
        return 0;
    });
    ASSERT_TRUE(c.Click(menutest::Control("MainMenu", "Multiplayer")));
    c.In([] {
        AnaliticsManager::Flush();
        return 0;
    });
    std::vector<std::string> lines = Lines(dir.File("analytics.jsonl"));
    // The menu already reported the coin balance when the client was added, before SetFile. The
    // count of one shows that this earlier event does not land in the file.
    ASSERT_EQ(lines.size(), 1u);
    engine::JsonDocument doc;
    ASSERT_TRUE(engine::Json::Parse(lines[0], doc));
    EXPECT_EQ(engine::Json::GetString(doc, "event"), "GameStartConfigs");
    EXPECT_EQ(engine::Json::GetString(doc["params"], "weaponId"), "shotgun");
    EXPECT_EQ(engine::Json::GetString(doc["params"], "hat"), "cowboy");
}

// The events of one kind sent in the client's world so far, as parsed lines.
std::vector<std::string> SentOf(menutest::MenuClient& c, const std::string& event) {
    // Reads the events remembered in memory, so no file and no flush are needed. Only the
    // parameters come back, as JSON text such as {"Currency":30}, in the order of Sent; a line
    // that does not parse is passed over.
    return c.In([&] {
        std::vector<std::string> found;
        for (const std::string& line : AnaliticsManager::Sent()) {
            engine::JsonDocument doc;
            if (engine::Json::Parse(line, doc) && engine::Json::GetString(doc, "event") == event)
                found.push_back(engine::Json::Write(doc["params"]));
        }
        return found;
    });
}

TEST(Analytics, TheCoinStoreReportsTheBalanceEachTimeTheMenuComesUp) {
    menutest::MenuWorlds w;
    menutest::MenuClient& c = w.Add();
    // A new player: the first-run gift is the balance.
    EXPECT_EQ(SentOf(c, "Currency"), std::vector<std::string>{"{\"Currency\":30}"});
    // Setting the balance and loading the menu together must add a single entry of 412, so a
    // change of balance may not send a report of its own besides the menu's.
    c.In([&] {
        game::LocalStore::SetCurrencyBalance(412);
        c.World().Scenes().LoadSceneNow("MainMenu");
        return 0;
    });
    w.StepFor(0.1);
    EXPECT_EQ(SentOf(c, "Currency"),
              (std::vector<std::string>{"{\"Currency\":30}", "{\"Currency\":412}"}));
}

TEST(Analytics, AnItemBoughtInTheShopIsReportedOnceAndAFailedPurchaseNotAtAll) {
    menutest::MenuWorlds w;
    menutest::MenuClient& c = w.Add();
    // A failed ASSERT inside the lambda leaves only the lambda: the failure is recorded and the
    // test goes on to the next click.
    auto click = [&](const std::string& screen, const std::string& path) {
        ASSERT_TRUE(c.Click(menutest::Control(screen, path))) << path;
        w.StepFor(0.1);
    };
    click("MainMenu", "Shop");
    click("Shop", "Categories/Tabs/Skins");
    click("Shop", "Items/List/skin_tomato");
    // Thirty coins do not pay for the tomato.
    click("Shop", "Items/Buy");
    // The panel proves that the purchase was tried and refused. Without it, an empty event list
    // could also mean that the click did nothing.
    ASSERT_TRUE(c.Shown(menutest::Control("Shop", "NotEnoughMoneyPanel")));
    EXPECT_TRUE(SentOf(c, "BuyGood").empty());
    click("Shop", "NotEnoughMoneyPanel/Box/Ok");
    c.In([] {
        game::LocalStore::SetCurrencyBalance(5000);
        return 0;
    });
    // The tomato is still the chosen item, so the same button now succeeds with 5000 coins.
    click("Shop", "Items/Buy");
    ASSERT_TRUE(c.Shown(menutest::Control("Shop", "Items/Apply")));
    EXPECT_EQ(SentOf(c, "BuyGood"), std::vector<std::string>{"{\"goodId\":\"skin_tomato\"}"});
    // Applying what is owned buys nothing.
    click("Shop", "Items/Apply");
    // Still the one event from the purchase; a second would mean that Apply reports a sale too.
    EXPECT_EQ(SentOf(c, "BuyGood").size(), 1u);
}

}  // namespace
