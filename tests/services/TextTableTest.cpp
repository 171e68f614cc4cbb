// The interface texts: every key in both languages, the table's own quirks, and every text with
// words that the menus and the game window show naming its key.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/LocalizatioManager.h"
#include "engine/json/Json.h"
#include "engine/render/AssetCache.h"
#include "support/CaseNames.h"

namespace {

using game::LanguageKey;
using game::LocalizatioManager;

// Checks LocalizatioManager's text table directly, then uses it to judge the texts placed in scene
// and template JSON. The language is one setting behind static calls, so it outlives a test, and
// the tests that change it put English back by their end. The file tests walk each object tree
// through CollectUnkeyed, which gathers faults as strings instead of failing at the first. They
// then compare that list with an empty one, so a single run prints every fault it found.
TEST(TextTable, EveryKeyHasAnEnglishAndARussianText) {
    ASSERT_EQ(LocalizatioManager::LoadError(), "");
    EXPECT_EQ(LocalizatioManager::MissingTexts(), std::vector<std::string>{});
    // An empty key list would let the loop below pass without checking anything, so the test stops
    // here when the table is too short.
    ASSERT_GE(LocalizatioManager::Keys().size(), 60u);
    for (const std::string& key : LocalizatioManager::Keys()) {
        EXPECT_TRUE(LocalizatioManager::TextIn(LanguageKey::English, key)) << key;
        EXPECT_TRUE(LocalizatioManager::TextIn(LanguageKey::Russian, key)) << key;
    }
}

struct Entry {
    const char* key;
    const char* english;
    const char* russian;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Entry's namespace. A
// failing case then prints its key instead of the raw bytes of three pointers.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << e.key;
}

class TableText : public ::testing::TestWithParam<Entry> {
protected:
    // Runs even after a failed expectation, so a case that ends in Russian cannot change what
    // later tests read.
    void TearDown() override { LocalizatioManager::SetLanguageKey(LanguageKey::English); }
};

// GetStringByKey takes no language, so each read depends on the SetLanguageKey call just before
// it. For "hide" the first read must give "Hide" and the second "Скрыть".
TEST_P(TableText, ReadsAsWrittenInEachLanguage) {
    const Entry& e = GetParam();
    LocalizatioManager::SetLanguageKey(LanguageKey::English);
    EXPECT_EQ(LocalizatioManager::GetStringByKey(e.key), e.english);
    LocalizatioManager::SetLanguageKey(LanguageKey::Russian);
    EXPECT_EQ(LocalizatioManager::GetStringByKey(e.key), e.russian);
}

// Test names may hold no underscores or other punctuation, so CaseName turns "play_single" into
// "PlaySingle". Two keys that differ only in punctuation or in the case of a word's first letter
// would give the same name, which GoogleTest refuses.
INSTANTIATE_TEST_SUITE_P(
    Keys, TableText,
    ::testing::Values(
        // The Russian table keeps the English text here.
        Entry{"play_single", "Single game", "Single game"},
        // The shop's title is the player's settings in Russian.
        Entry{"shop_screen_title", "Shop", "Настройки игрока"},
        Entry{"free_coins", "Free \ncoins", "Бесплатные\n монеты"},
        Entry{"failed_to_load_video", "Failed toload video,\n try later",
              "Не удалость загрузить видео,\n попробуйте позже"},
        Entry{"too_many_vehicles", "Too many vehicles in the scene, remove some to create new",
              "Слишком много машин на сцене, удалите некоторые чтобы создать новые"},
        Entry{"ads_disabled", "Ads is disabled!", "Реклама отключена!"},
        Entry{"hide", "Hide", "Скрыть"}),
    [](const auto& info) { return testsupport::CaseName(info.param.key); });

TEST(TextTable, AKeyTheTableLacksReadsNotFoundInEitherLanguage) {
    LocalizatioManager::SetLanguageKey(LanguageKey::Russian);
    EXPECT_EQ(LocalizatioManager::GetStringByKey("no_such_key"), "not found");
    // English comes second on purpose: a plain TEST has no TearDown from TableText, so this call
    // also restores the language.
    LocalizatioManager::SetLanguageKey(LanguageKey::English);
    EXPECT_EQ(LocalizatioManager::GetStringByKey("no_such_key"), "not found");
    // A key that does exist must still read its text, which shows that "not found" is not simply
    // the answer to everything.
    EXPECT_EQ(LocalizatioManager::GetStringByKey("play"), "Play");
}

TEST(TextTable, TheTablesKeysComeInTheirOrderFromPlayToHide) {
    const auto& keys = LocalizatioManager::Keys();
    ASSERT_GE(keys.size(), 60u);
    EXPECT_EQ(keys.front(), "play");
    // Pinned by position and not by back(), so keys added after the sixtieth leave this true,
    // while one inserted earlier breaks it.
    EXPECT_EQ(keys[59], "hide");
    // A set drops duplicates, so equal sizes mean that no key occurs twice.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
}

TEST(TextTable, ReadyMadeNamesAreTheEnglishListEndingEmpty) {
    const auto& names = LocalizatioManager::PlayerTemplateNames();
    ASSERT_EQ(names.size(), 14u);
    EXPECT_EQ(names.back(), "");
    EXPECT_EQ(names.front(), "Bouncy Bob");
}

// ---- texts placed in the scenes --------------------------------------------------------------

// Names, numbers and arrows that read the same in every language.
const std::set<std::string> kUntranslated = {"TOY RUMBLE", "v1.0.0", "Bouncy Bob", "\u25C0",
                                             "\u25B6"};

// Bytes from 0x80 up belong to multi-byte UTF-8 characters, so Cyrillic counts as words, and so do
// the arrows, which is why kUntranslated has to list them. "12/30" has no such byte and no letter,
// so it needs no key. The loop variable is unsigned because isalpha is undefined for negative
// values.
bool HasWords(const std::string& text) {
    for (unsigned char c : text)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

// Gives the first match, or null when the object has no components array or none of that type. The
// pointer leads into the parsed document, so it is good only while that document lives.
const engine::JsonValue* ComponentOfType(const engine::JsonValue& object, const char* type) {
    const engine::JsonValue* components = engine::Json::Find(object, "components");
    if (!components || !components->IsArray()) return nullptr;
    for (const engine::JsonValue& c : components->GetArray())
        if (engine::Json::GetString(c, "type") == type) return &c;
    return nullptr;
}

// "path: the fault" for every text with words that has no key, or a key the table lacks, or a
// key whose English text is not the text the scene shows.
void CollectUnkeyed(const engine::JsonValue& object, const std::string& parent,
                    std::vector<std::string>& faults) {
    // Paths grow by one name per level: a parent of "" and an object "Menu" give "/Menu", and its
    // child "Title" gives "/Menu/Title".
    std::string path = parent + "/" + engine::Json::GetString(object, "name");
    if (const engine::JsonValue* text = ComponentOfType(object, "Text")) {
        std::string shown = engine::Json::GetString(*text, "text");
        if (HasWords(shown) && !kUntranslated.count(shown)) {
            const engine::JsonValue* label = ComponentOfType(object, "LocalizedLabel");
            // An object without a LocalizedLabel gets an empty key and so falls into the first
            // case below. The cases run from no key to unknown key to differing text, so a text
            // adds one fault at most.
            std::string key = label ? engine::Json::GetString(*label, "localizationKey") : "";
            auto english = LocalizatioManager::TextIn(LanguageKey::English, key);
            if (key.empty())
                faults.push_back(path + ": \"" + shown + "\" has no key");
            else if (!LocalizatioManager::HasKey(key))
                faults.push_back(path + ": key " + key + " is not in the table");
            else if (english != shown)
                faults.push_back(path + ": key " + key + " reads \"" + english.value_or("") +
                                 "\", the scene shows \"" + shown + "\"");
        }
    }
    // Children are visited whether or not the object has a text of its own, since a plain
    // container may hold labels further down.
    if (const engine::JsonValue* children = engine::Json::Find(object, "children");
        children && children->IsArray())
        for (const engine::JsonValue& child : children->GetArray())
            CollectUnkeyed(child, path, faults);
}

class PlacedTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(PlacedTexts, EveryTextWithWordsNamesItsKey) {
    std::string file = engine::CurrentContentDir() + "/" + GetParam();
    engine::JsonDocument doc;
    std::string error;
    ASSERT_TRUE(engine::Json::ParseFile(file, doc, &error)) << error;
    std::vector<std::string> faults;
    // A scene keeps its top objects in an "objects" list, while a template file is itself one
    // object, so the document is then walked as the root.
    if (const engine::JsonValue* objects = engine::Json::Find(doc, "objects"))
        for (const engine::JsonValue& o : objects->GetArray()) CollectUnkeyed(o, "", faults);
    else
        CollectUnkeyed(doc, "", faults);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Files, PlacedTexts,
                         ::testing::Values("scenes/MainMenu.json", "templates/GameWindow.json",
                                           "templates/RoomRow.json", "templates/MapRow.json",
                                           "templates/MapItemButton.json",
                                           "templates/AdPlaceholder.json",
                                           "templates/AdsAppButton.json"),
                         [](const auto& info) { return testsupport::CaseName(info.param); });

// Templates placed inside others (the game window's tables and windows) are files of their own:
// every template the game has is read, so that a new one cannot slip by.
TEST(PlacedTexts, EveryTemplateNamesTheKeysOfItsTexts) {
    std::vector<std::string> faults;
    int read = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(engine::CurrentContentDir() + "/templates")) {
        if (entry.path().extension() != ".json") continue;
        engine::JsonDocument doc;
        std::string error;
        // A file that does not parse becomes a fault in the list, and the remaining templates are
        // still read.
        if (!engine::Json::ParseFile(entry.path().string(), doc, &error)) {
            faults.push_back(entry.path().filename().string() + ": " + error);
            continue;
        }
        ++read;
        CollectUnkeyed(doc, entry.path().filename().string() + ":", faults);
    }
    // Without a floor on the count, a folder with no JSON files would pass with no faults. At
    // least 51 must have parsed.
    EXPECT_GT(read, 50);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
