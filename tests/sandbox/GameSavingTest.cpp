// Saved sandbox worlds: the record text exactly as the game has always written it, its numbers
// in any locale, the list of titles, deleting, titles that try to break the store or the record,
// records that do not read, and very large worlds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "core/InventoryObject.h"
#include "core/StorageKeys.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "sandbox/GameSavingManager.h"
#include "sandbox/SaveGamePanel.h"

using engine::Vec3;
using game::GameSavingManager;
using game::InventoryItemRecord;

namespace {

// A float and the exact text it must become in a record. The name only labels the test.
struct NumberCase {
    const char* name;
    float value;
    const char* text;
};

class RecordNumbers : public ::testing::TestWithParam<NumberCase> {};

// The text is compared character by character, since saved worlds hold numbers in just this form.
TEST_P(RecordNumbers, AreWrittenInTheirShortGeneralForm) {
    EXPECT_EQ(GameSavingManager::FormatNumber(GetParam().value), GetParam().text);
}

// The cases pin down the form: at most seven significant digits, no trailing zeros, and an
// exponent of at least two digits with its sign. So a third becomes 0.3333333, 123456789 is
// rounded to 1.234568E+08, and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Saves, RecordNumbers,
    ::testing::Values(NumberCase{"Half", 12.5f, "12.5"}, NumberCase{"Negative", -3.75f, "-3.75"},
                      NumberCase{"Zero", 0.0f, "0"}, NumberCase{"NegativeZero", -0.0f, "0"},
                      NumberCase{"Whole", 42.0f, "42"}, NumberCase{"Tiny", 1e-5f, "1E-05"},
                      NumberCase{"AlmostFullCircle", 359.5f, "359.5"},
                      NumberCase{"QuarterBelow", -0.25f, "-0.25"},
                      NumberCase{"SevenDigits", 1234.567f, "1234.567"},
                      NumberCase{"Third", 1.0f / 3.0f, "0.3333333"},
                      NumberCase{"Tenth", 0.1f, "0.1"},
                      NumberCase{"Huge", 123456789.0f, "1.234568E+08"}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds a record entry by hand. Category and id are cut to eight bits, so a value above 255 would
// wrap around; the callers here stay within that range.
InventoryItemRecord Item(int cat, int id, const char* prefab, Vec3 pos, Vec3 rot) {
    InventoryItemRecord r;
    r.categoryId = static_cast<std::uint8_t>(cat);
    r.id = static_cast<std::uint8_t>(id);
    r.prefabName = prefab;
    r.pos = pos;
    r.rot = rot;
    return r;
}

// With no objects the brackets close at once. The blank after the opening brace and the missing
// blanks after the commas are part of the format, so the whole text is compared.
TEST(SavedRecord, OfAnEmptyMapHasAnEmptyObjectList) {
    EXPECT_EQ(GameSavingManager::BuildRecord("City", "Town game_03:07:45", {}),
              "{ \"scene_name\": \"City\",\"custom_game_title\": \"Town game_03:07:45\","
              "\"objects\": []}");
}

// Even the last object is followed by a comma, which gives "},]}" at the end. Strict JSON forbids
// that, so the reader has to accept it, and a writer that tidied it away would change the format.
TEST(SavedRecord, WritesEveryObjectInItsFixedFormEndingInAComma) {
    std::string text = GameSavingManager::BuildRecord(
        "Sandbox", "A \"quoted\" back\\slash",
        {Item(0, 3, "Prop_Crate", {12.5f, -0.25f, 0}, {0, 359.5f, 1e-5f}),
         Item(1, 255, "Car_Sedan", {-3.75f, 2, 100}, {270, 90, 0})});
    // Quotes and backslashes in the title come out escaped, and id 255 shows the top of the
    // eight-bit range written as a plain number. The angle 1e-5 takes the exponent form 1E-05.
    EXPECT_EQ(
        text,
        "{ \"scene_name\": \"Sandbox\",\"custom_game_title\": \"A \\\"quoted\\\" back\\\\slash\","
        "\"objects\": ["
        "{\"catId\": 0,\"id\": 3,\"prefab\": \"Prop_Crate\",\"px\": 12.5,\"py\": -0.25,"
        "\"pz\": 0,\"rx\": 0,\"ry\": 359.5,\"rz\": 1E-05},"
        "{\"catId\": 1,\"id\": 255,\"prefab\": \"Car_Sedan\",\"px\": -3.75,\"py\": 2,"
        "\"pz\": 100,\"rx\": 270,\"ry\": 90,\"rz\": 0},"
        "]}");
}

TEST(SavedRecord, ReadsBackToTheSameObjectsAndTheSameText) {
    // The values mix numbers that seven digits hold exactly, such as -301.125, with a third, which
    // they do not.
    std::vector<InventoryItemRecord> items{
        Item(0, 3, "Prop_Crate", {12.5f, -0.25f, 1.0f / 3.0f}, {0, 359.5f, 1e-5f}),
        Item(2, 7, "Building_House", {-301.125f, 0.5f, 77.77f}, {10, 20, 30})};
    std::string text = GameSavingManager::BuildRecord("Airport", "Home", items);
    std::string error;
    auto info = GameSavingManager::ParseRecord(text, &error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->sceneName, "Airport");
    EXPECT_EQ(info->gameTitle, "Home");
    ASSERT_TRUE(info->items);
    ASSERT_EQ(info->items->size(), 2u);
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& got = (*info->items)[i];
        EXPECT_EQ(got.prefabName, items[i].prefabName);
        EXPECT_EQ(got.categoryId, items[i].categoryId);
        EXPECT_EQ(got.id, items[i].id);
        // Poses are compared with a tolerance because a third is stored as 0.3333333, which need
        // not read back as the very same float.
        EXPECT_NEAR(Vec3::Distance(got.pos, items[i].pos), 0, 1e-4);
        EXPECT_NEAR(Vec3::Distance(got.rot, items[i].rot), 0, 1e-4);
    }
    // Writing again what was read must give the same text, so a world that is loaded and saved
    // many times does not drift.
    EXPECT_EQ(GameSavingManager::BuildRecord(info->sceneName, info->gameTitle, *info->items), text);
}

// The blanks between the parts and the comma after the last object must both be accepted. Category
// 258 does not fit in eight bits and keeps only its low byte: 258 - 256 = 2.
TEST(SavedRecord, ReadsRecordsWrittenWithBlanksAndNarrowsNumbersToEightBits) {
    auto info = GameSavingManager::ParseRecord(
        "{ \"scene_name\": \"City\", \"custom_game_title\": \"Old\", \"objects\": [ "
        "{ \"catId\": 258, \"id\": 4, \"prefab\": \"Prop_Tire\", \"px\": 1, \"py\": 2, "
        "\"pz\": 3, \"rx\": 4, \"ry\": 5, \"rz\": 6 }, ] }");
    ASSERT_TRUE(info);
    ASSERT_EQ(info->items->size(), 1u);
    EXPECT_EQ((*info->items)[0].categoryId, 2);
    EXPECT_EQ((*info->items)[0].pos, Vec3(1, 2, 3));
}

// JSON does not allow a raw line break or tab inside a string, so the writer has to escape them
// and the reader has to turn them back.
TEST(SavedRecord, KeepsControlCharactersOfATitleReadable) {
    std::string text = GameSavingManager::BuildRecord("City", "two\nlines\ttab", {});
    auto info = GameSavingManager::ParseRecord(text);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->gameTitle, "two\nlines\ttab");
}

// Numbers are written and read the same whatever the player's language.
TEST(SavedRecord, IgnoresTheLocale) {
    // A number format with a decimal comma, as many languages use. Any formatting that followed
    // the global locale would write 12.5 as 12,5 and break the record.
    struct CommaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale owns the facet and deletes it, so nothing here has to free it. The call
    // returns the previous global locale, which is kept to be put back.
    std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::string text =
        GameSavingManager::BuildRecord("City", "T", {Item(0, 0, "Prop_Crate", {12.5f, 0, 0}, {})});
    auto info = GameSavingManager::ParseRecord(text);
    // The old locale returns before any check runs, because a failed ASSERT leaves the test at
    // once and would otherwise pass the decimal comma on to later tests.
    std::locale::global(before);
    EXPECT_NE(text.find("\"px\": 12.5,"), std::string::npos) << text;
    ASSERT_TRUE(info);
    EXPECT_EQ((*info->items)[0].pos.x, 12.5f);
}

// A hand-edited file may spell a number with hundreds of zeros: it reads as the number it is
// (the full-precision reader of the JSON library read past its table on this one).
TEST(SavedRecord, ReadsANumberWithHundredsOfLeadingZeros) {
    // After the point come 363 zeros and 19 digits, about 8.3e-364. That is below the smallest
    // number a double can hold, so the right reading is plain zero.
    const std::string tiny = "0." + std::string(363, '0') + "8264226633159671807";
    std::string text = "{ \"scene_name\": \"City\",\"custom_game_title\": \"T\",\"objects\": "
                       "[{\"catId\": 0,\"id\": 0,\"prefab\": \"Prop_Crate\",\"px\": " +
                       tiny + ",\"py\": 2,\"pz\": 0,\"rx\": 0,\"ry\": 0,\"rz\": 0},]}";
    std::string error;
    auto info = GameSavingManager::ParseRecord(text, &error);
    ASSERT_TRUE(info) << error;
    // The y of 2 shows that reading went on correctly after the long number.
    EXPECT_EQ((*info->items)[0].pos, Vec3(0, 2, 0));
}

// A record text that must be refused; the name says what is wrong with it.
struct BrokenCase {
    const char* name;
    const char* text;
};

class BrokenRecords : public ::testing::TestWithParam<BrokenCase> {};

// A refused record gives an empty result and also a message, so the caller can tell the player
// why. Both are checked for each text.
TEST_P(BrokenRecords, AreReportedAndNeverRead) {
    std::string error;
    EXPECT_FALSE(GameSavingManager::ParseRecord(GetParam().text, &error));
    EXPECT_FALSE(error.empty());
}

// The texts go from no JSON at all, through JSON of the wrong shape, to missing or mistyped fields
// in one object. The last few concern range: 3e27 is too large for an integer, and 9e307 fits a
// double but not a float, whose limit is about 3.4e38. These are refused, while a category of 258
// is merely narrowed.
INSTANTIATE_TEST_SUITE_P(
    Saves, BrokenRecords,
    ::testing::Values(
        BrokenCase{"Empty", ""}, BrokenCase{"NotJson", "hello"},
        BrokenCase{
            "Truncated",
            "{ \"scene_name\": \"City\",\"custom_game_title\": \"T\",\"objects\": [{\"catId\": 0,"},
        BrokenCase{"AnArray", "[1, 2]"},
        BrokenCase{"NoObjects", "{ \"scene_name\": \"City\",\"custom_game_title\": \"T\"}"},
        BrokenCase{"ObjectsNotAList",
                   "{ \"scene_name\": \"City\",\"custom_game_title\": \"T\",\"objects\": 5}"},
        BrokenCase{"NoScene", "{\"custom_game_title\": \"T\",\"objects\": []}"},
        BrokenCase{"SceneNotText",
                   "{ \"scene_name\": 4,\"custom_game_title\": \"T\",\"objects\": []}"},
        BrokenCase{"ObjectWithoutPosition",
                   "{ \"scene_name\": \"City\",\"custom_game_title\": \"T\",\"objects\": "
                   "[{\"catId\": 0,\"id\": 0,\"prefab\": \"Prop_Crate\",\"py\": 0,\"pz\": 0,"
                   "\"rx\": 0,\"ry\": 0,\"rz\": 0},]}"},
        BrokenCase{"NumberAsText",
                   "{ \"scene_name\": \"City\",\"custom_game_title\": \"T\",\"objects\": "
                   "[{\"catId\": 0,\"id\": 0,\"prefab\": \"Prop_Crate\",\"px\": \"1\",\"py\": 0,"
                   "\"pz\": 0,\"rx\": 0,\"ry\": 0,\"rz\": 0},]}"},
        // Nothing the game writes: numbers with no whole number or float to narrow to.
        BrokenCase{"CategoryBeyondWholeNumbers",
                   "{ \"scene_name\": \"City\",\"custom_game_title\": \"T\",\"objects\": "
                   "[{\"catId\": 3e27,\"id\": 0,\"prefab\": \"Prop_Crate\",\"px\": 0,\"py\": 0,"
                   "\"pz\": 0,\"rx\": 0,\"ry\": 0,\"rz\": 0},]}"},
        BrokenCase{"PositionBeyondFloats",
                   "{ \"scene_name\": \"City\",\"custom_game_title\": \"T\",\"objects\": "
                   "[{\"catId\": 0,\"id\": 0,\"prefab\": \"Prop_Crate\",\"px\": 0,\"py\": 0,"
                   "\"pz\": 0,\"rx\": 9e307,\"ry\": 0,\"rz\": 0},]}"},
        BrokenCase{"ElementNotAnObject",
                   "{ \"scene_name\": \"City\",\"custom_game_title\": \"T\",\"objects\": [3]}"}),
    [](const auto& info) { return std::string(info.param.name); });

// A world of a client with its store, in which saves are made, listed, deleted and read.
class SavedGames : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::WorldOptions options;
        options.name = "saver";
        world = std::make_unique<engine::World>(options);
        scope = std::make_unique<engine::World::Scope>(*world);
        // A save records the name of the current scene, so an empty City is registered and loaded
        // first; the tests read that name back.
        world->Scenes().AddScene("City", R"({"objects": []})");
        world->Scenes().LoadSceneNow("City");
    }
    void TearDown() override {
        // The scope goes before the world it was built on.
        scope.reset();
        world.reset();
        engine::Log::SetEcho(true);
    }
    // Puts an object on the map the way a spawn leaves it, with the name the save derives the
    // prefab from. The component is returned so that a test can set its category and id.
    game::InventoryObject* Place(const char* name, Vec3 pos, Vec3 euler) {
        engine::Entity* e = world->CreateEntity(name);
        e->GetTransform().SetPosition(pos);
        e->GetTransform().SetEulerAngles(euler);
        return e->AddComponent<game::InventoryObject>();
    }
    // The raw list as stored, separators included. GetSavedGamesList splits it, which would hide a
    // stray separator.
    std::string Titles() { return world->Store().GetString(game::StorageKeys::AllGameTitles); }
    // Looks through the lines kept by this world's log. Switching off the echo in SetUp does not
    // stop them from being collected.
    bool LoggedError() {
        for (const auto& line : world->Logs().Lines())
            if (line.level == engine::LogLevel::Error) return true;
        return false;
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::World::Scope> scope;
};

// Saves a small map and reads it back by title, so the walk over the scene, the record and the
// title list are tested together.
TEST_F(SavedGames, ASaveRecordsEveryInventoryObjectOfTheMapAtItsPose) {
    Place("Prop_Crate(Clone)", {1.5f, 0, -2}, {0, 90, 0})->categoryId = 0;
    game::InventoryObject* car = Place("Car_Sedan(Clone)", {10, 0.5f, 3.25f}, {0, 180, 0});
    car->categoryId = 1;
    car->id = 4;
    world->CreateEntity("Scenery");  // no inventory object: not saved
    ASSERT_TRUE(GameSavingManager::SaveCurrentGameWithName("Farm game_01:02:03"));
    auto info = GameSavingManager::GetSavedGame("Farm game_01:02:03");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sceneName, "City");
    ASSERT_EQ(info->items->size(), 2u);
    // Index 1 is the car: the objects are expected in the order they were placed.
    const auto& saved = (*info->items)[1];
    // The "(Clone)" that marks a spawned copy is cut off, which leaves the template's own name in
    // the record.
    EXPECT_EQ(saved.prefabName, "Car_Sedan");
    EXPECT_EQ(saved.categoryId, 1);
    EXPECT_EQ(saved.id, 4);
    EXPECT_EQ(saved.pos, Vec3(10, 0.5f, 3.25f));
    // The angle gets a small tolerance because it is set as Euler angles and read back from the
    // object's rotation. The position above is compared exactly, as its numbers have short decimal
    // forms.
    EXPECT_NEAR(saved.rot.y, 180, 1e-3);
    EXPECT_EQ(GameSavingManager::GetSavedGamesList(),
              std::vector<std::string>{"Farm game_01:02:03"});
}

// The separator has to go together with the title. Left behind, it would give "|||Two", which
// splits into an empty title and Two.
TEST_F(SavedGames, DeletingTheFirstOfTwoLeavesTheSecondAloneWithoutSeparator) {
    GameSavingManager::SaveCurrentGameWithName("One");
    GameSavingManager::SaveCurrentGameWithName("Two");
    EXPECT_EQ(Titles(), "One|||Two");
    GameSavingManager::RemoveGame("One");
    EXPECT_EQ(Titles(), "Two");
    EXPECT_FALSE(GameSavingManager::GetSavedGame("One"));
    EXPECT_TRUE(GameSavingManager::GetSavedGame("Two"));
}

// Saving under a title already in use adds it to the list again, so three saves give three
// entries. Deleting removes the record as well, so an entry left behind would name a game that can
// no longer be read.
TEST_F(SavedGames, DeletingATitleListedTwiceRemovesBothEntries) {
    GameSavingManager::SaveCurrentGameWithName("Twice");
    GameSavingManager::SaveCurrentGameWithName("Other");
    GameSavingManager::SaveCurrentGameWithName("Twice");
    EXPECT_EQ(GameSavingManager::GetSavedGamesList().size(), 3u);
    GameSavingManager::RemoveGame("Twice");
    EXPECT_EQ(GameSavingManager::GetSavedGamesList(), std::vector<std::string>{"Other"});
}

// The title serves as part of the store key, as a list entry and as a JSON string. Only the JSON
// needs escaping, and the escapes must not show up in the other two or in the title read back.
TEST_F(SavedGames, ATitleWithQuotesSurvivesSavingAndLoading) {
    const std::string title = "My \"best\" city\\ game_03:07:45";
    ASSERT_TRUE(GameSavingManager::SaveCurrentGameWithName(title));
    auto info = GameSavingManager::GetSavedGame(title);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->gameTitle, title);
    EXPECT_EQ(GameSavingManager::GetSavedGamesList(), std::vector<std::string>{title});
}

// Records are stored under "saved_game:" plus the title, so a game called Currency does not touch
// the player's coins of 250.
TEST_F(SavedGames, ATitleNamedAfterAFixedKeyLeavesThatKeyAlone) {
    world->Store().SetInt(game::StorageKeys::Currency, 250);
    ASSERT_TRUE(GameSavingManager::SaveCurrentGameWithName("Currency"));
    EXPECT_EQ(world->Store().GetInt(game::StorageKeys::Currency), 250);
    EXPECT_TRUE(GameSavingManager::GetSavedGame("Currency"));
    GameSavingManager::SaveCurrentGameWithName("all_game_titles");
    EXPECT_EQ(Titles(), "Currency|||all_game_titles");
    // Deleting must use the same prefixed key as saving; with the bare title it would wipe the
    // coins.
    GameSavingManager::RemoveGame("Currency");
    EXPECT_EQ(world->Store().GetInt(game::StorageKeys::Currency), 250);
}

// A stored "a|||b" would split into the two titles a and b, neither of which has a record. The
// save is therefore refused as a whole: the list stays as it was and no record is written.
TEST_F(SavedGames, ATitleWithTheListSeparatorIsRefusedAndStoresNothing) {
    GameSavingManager::SaveCurrentGameWithName("Kept");
    EXPECT_FALSE(GameSavingManager::SaveCurrentGameWithName("a|||b"));
    EXPECT_EQ(Titles(), "Kept");
    EXPECT_FALSE(world->Store().HasKey("saved_game:a|||b"));
}

TEST_F(SavedGames, ARecordThatDoesNotReadIsReportedAndTheOtherSavesStillLoad) {
    GameSavingManager::SaveCurrentGameWithName("Good");
    GameSavingManager::SaveCurrentGameWithName("Broken");
    // Overwrites the good record with one that breaks off inside its first object, while the title
    // stays in the list.
    GameSavingManager::SaveGameInPrefs("Broken", "{ \"scene_name\": \"City\",\"objects\": [{");
    std::string error;
    EXPECT_FALSE(GameSavingManager::GetSavedGame("Broken", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(LoggedError());
    EXPECT_TRUE(GameSavingManager::GetSavedGame("Good"));
    // A failed read changes nothing in the list: the broken title is still there, in its old
    // place.
    EXPECT_EQ(GameSavingManager::GetSavedGamesList(), (std::vector<std::string>{"Good", "Broken"}));
}

// AddNewGameTitle touches only the list, which makes a title with no record behind it. Reading it
// must give an empty result and an error in the log.
TEST_F(SavedGames, AListedTitleWithoutRecordIsReportedNotLoaded) {
    GameSavingManager::AddNewGameTitle("Ghost");
    EXPECT_FALSE(GameSavingManager::GetSavedGame("Ghost"));
    EXPECT_TRUE(LoggedError());
}

// Five thousand objects go into one store value and come back from the file exactly.
TEST(LargeSavedWorld, OfThousandsOfObjectsIsStoredAndReadBackFromTheFile) {
    std::vector<InventoryItemRecord> items;
    // Fractions such as 0.237 give the numbers many digits, so the size is realistic. Category and
    // id stay below 7 and 200, within eight bits, and x runs from -600 to about 585.
    for (int i = 0; i < 5000; ++i)
        items.push_back(Item(i % 7, i % 200, "Building_House",
                             {-600.0f + 0.237f * i, 0.125f * (i % 40), 900.0f - 0.311f * i},
                             {0, static_cast<float>(i % 360) + 0.5f, 0}));
    std::string text = GameSavingManager::BuildRecord("BigParking", "Metropolis", items);
    // The limit is 5000 times 160, or 800,000 bytes, a little above what the objects are expected
    // to need.
    EXPECT_LT(text.size(), 5000u * 160u) << "about 150 bytes an object";
    auto path = std::filesystem::temp_directory_path() / "tr-large-save.sqlite";
    // A file left by an interrupted run would otherwise be opened with its old contents.
    std::filesystem::remove(path);
    {
        // The inner block closes this store before the file is opened again, so the text compared
        // below comes from the disk and not from memory.
        engine::KeyValueStore store(path.string());
        store.SetString("saved_game:Metropolis", text);
        ASSERT_TRUE(store.Save());
    }
    engine::KeyValueStore reopened(path.string());
    std::string back = reopened.GetString("saved_game:Metropolis");
    std::filesystem::remove(path);
    ASSERT_EQ(back, text);
    auto info = GameSavingManager::ParseRecord(back);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->items->size(), 5000u);
    // Comparing the rebuilt text checks all 5000 objects at once, without a loop over their
    // fields.
    EXPECT_EQ(GameSavingManager::BuildRecord(info->sceneName, info->gameTitle, *info->items), text);
}

}  // namespace

namespace {

// A typed name and a time of day on the 24-hour clock, with the title they make together.
struct TitleCase {
    const char* name;
    const char* typed;
    int h, m, s;
    const char* title;
};

class SaveTitles : public ::testing::TestWithParam<TitleCase> {};

// Hours after 12 lose 12, so 15 becomes 03 and 23 becomes 11, while both 0 and 12 are written as
// 12. There is no mark for morning or afternoon, so the same name saved at 3:07:45 and 15:07:45
// gets the same title.
TEST_P(SaveTitles, CarryTheTimeOfDayOnTheTwelveHourClock) {
    const TitleCase& c = GetParam();
    EXPECT_EQ(game::SaveGamePanel::BuildTitle(c.typed, c.h, c.m, c.s), c.title);
}

// Each part of the time is padded to two digits. With nothing typed, the title still starts with
// the blank that stands before "game_".
INSTANTIATE_TEST_SUITE_P(
    Saves, SaveTitles,
    ::testing::Values(TitleCase{"Afternoon", "My city", 15, 7, 45, "My city game_03:07:45"},
                      TitleCase{"Midnight", "Night", 0, 5, 0, "Night game_12:05:00"},
                      TitleCase{"Noon", "Lunch", 12, 30, 9, "Lunch game_12:30:09"},
                      TitleCase{"Morning", "Early", 9, 0, 1, "Early game_09:00:01"},
                      TitleCase{"NoName", "", 23, 59, 59, " game_11:59:59"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
