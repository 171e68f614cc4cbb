// The names of what the player buys and spawns: every shop item of the content, every sandbox
// inventory category and item, named by a key with an English and a Russian text, and a name the
// table lacks falling back to a readable English one; the coin purchase question in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/CatalogueEnums.h"
#include "core/LocalizatioManager.h"
#include "core/ShownNames.h"
#include "engine/core/Enums.h"
#include "engine/json/Json.h"
#include "engine/render/AssetCache.h"
#include "menu/PurchaseConfirmDialog.h"
#include "support/CaseNames.h"
#include "support/LatinLetters.h"

namespace {

using game::LanguageKey;
using game::LocalizatioManager;

// "key: the fault" when the key lacks a language, or its Russian text is English.
void CheckNamed(const std::string& key, std::vector<std::string>& faults) {
    // Faults are gathered instead of failing at the first one, so a single run lists what is wrong
    // with the whole content. An empty text counts as a missing one.
    auto english = LocalizatioManager::TextIn(LanguageKey::English, key);
    auto russian = LocalizatioManager::TextIn(LanguageKey::Russian, key);
    if (!english || english->empty()) faults.push_back(key + ": no English text");
    if (!russian || russian->empty())
        faults.push_back(key + ": no Russian text");
    else if (testsupport::HasLatinLetter(*russian))
        faults.push_back(key + ": the Russian text reads \"" + *russian + "\"");
}

// Walks the JSON to any depth. An object of type ShopItem gives its id, and the walk goes on
// inside it, so nested items are found too. Ids used in several places count once, and an empty id
// is left out.
void CollectShopIds(const engine::JsonValue& value, std::set<std::string>& ids) {
    if (value.IsObject()) {
        if (engine::Json::GetString(value, "type") == "ShopItem") {
            std::string id = engine::Json::GetString(value, "id");
            if (!id.empty()) ids.insert(id);
        }
        for (const auto& member : value.GetObject()) CollectShopIds(member.value, ids);
    } else if (value.IsArray()) {
        for (const engine::JsonValue& element : value.GetArray()) CollectShopIds(element, ids);
    }
}

// The shop ids of every template and scene of the content: the shop's lists, the guns, the
// bodyguards and the vehicles all come from these.
std::set<std::string> AllShopIds() {
    std::set<std::string> ids;
    for (const char* folder : {"/templates", "/scenes"})
        for (const auto& entry :
             std::filesystem::directory_iterator(engine::CurrentContentDir() + folder)) {
            // The iterator stays in the folder itself and does not enter subfolders; files of
            // other kinds are passed over.
            if (entry.path().extension() != ".json") continue;
            engine::JsonDocument doc;
            std::string error;
            // An expectation, not an assertion: a file that does not parse fails the test by its
            // message, and the remaining files are still read.
            EXPECT_TRUE(engine::Json::ParseFile(entry.path().string(), doc, &error)) << error;
            CollectShopIds(doc, ids);
        }
    return ids;
}

TEST(ItemNames, EveryShopItemOfTheContentIsNamedInBothLanguages) {
    std::set<std::string> ids = AllShopIds();
    // Guards against passing on nothing: with too few ids found, the fault list would be empty for
    // the wrong reason. Exactly 90 is not enough.
    ASSERT_GT(ids.size(), 90u);
    ASSERT_TRUE(ids.count("skin_tomato"));
    std::vector<std::string> faults;
    for (const std::string& id : ids) CheckNamed(game::ShopItemNameKey(id), faults);
    // Comparing with an empty list makes gtest print the faults themselves, not just their number.
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST(ItemNames, EveryInventoryCategoryAndItemIsNamedInBothLanguages) {
    engine::JsonDocument doc;
    std::string error;
    ASSERT_TRUE(
        engine::Json::ParseFile(engine::CurrentContentDir() + "/templates/DataModel.json", doc, &error))
        << error;
    // These pointers lead into doc, so doc has to stay alive and unchanged until the last check.
    std::vector<const engine::JsonValue*> categories;
    // The catalogue lies somewhere inside the template's components.
    std::vector<const engine::JsonValue*> open{&doc};
    // A stack of values still to be visited takes the place of recursion. Values come off in
    // reverse order, which does not matter because the categories are only collected.
    while (!open.empty()) {
        const engine::JsonValue* v = open.back();
        open.pop_back();
        if (v->IsObject()) {
            if (const engine::JsonValue* list = engine::Json::Find(*v, "InventoryCategories");
                list && list->IsArray())
                for (const engine::JsonValue& c : list->GetArray()) categories.push_back(&c);
            for (const auto& member : v->GetObject()) open.push_back(&member.value);
        } else if (v->IsArray()) {
            for (const engine::JsonValue& element : v->GetArray()) open.push_back(&element);
        }
    }
    // Fewer than seven means that the catalogue was not found where the search looks, and the
    // checks below would have too little to work on.
    ASSERT_GE(categories.size(), 7u);
    std::vector<std::string> faults;
    int items = 0;
    for (const engine::JsonValue* category : categories) {
        std::string typeName = engine::Json::GetString(*category, "categoryType");
        // A type name without a matching enum value has no key to check. It becomes a fault, and
        // the items of that category are neither checked nor counted.
        auto type = engine::ParseEnum<game::InventoryCategoryType>(typeName);
        if (!type) {
            faults.push_back("category type " + typeName + " is unknown");
            continue;
        }
        CheckNamed(game::InventoryCategoryNameKey(*type), faults);
        if (const engine::JsonValue* list = engine::Json::Find(*category, "items"); list && list->IsArray())
            for (const engine::JsonValue& item : list->GetArray()) {
                // Entries that are not strings carry no item name to look up, so they are skipped
                // and left out of the count.
                if (!item.IsString()) continue;
                CheckNamed(game::InventoryItemNameKey(item.GetString()), faults);
                ++items;
            }
    }
    // Categories whose item lists were missing or renamed would give no faults, so the number of
    // items checked has its own lower bound.
    EXPECT_GT(items, 40);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// The key is a std::string because it is built by the key functions when the table is made, while
// the other texts are literals.
struct NameCase {
    const char* name;
    LanguageKey language;
    std::string key;
    const char* fallback;
    const char* shown;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class ShownItemNames : public ::testing::TestWithParam<NameCase> {
protected:
    // The language is global to the process, so it goes back to English for the tests that follow,
    // even when an expectation failed.
    void TearDown() override { LocalizatioManager::SetLanguageKey(LanguageKey::English); }
};

TEST_P(ShownItemNames, ReadInThePlayersLanguage) {
    LocalizatioManager::SetLanguageKey(GetParam().language);
    // The table's text for the current language wins, and the fallback appears only when the table
    // lacks the key.
    EXPECT_EQ(game::ShownText(GetParam().key, GetParam().fallback), GetParam().shown);
}

// The fallback "?" in the English cases would show up at once if the table had no text. The last
// case is the reverse: its key is not in the table, so even a Russian player reads the English
// fallback.
INSTANTIATE_TEST_SUITE_P(
    Names, ShownItemNames,
    ::testing::Values(
        NameCase{"a skin in Russian", LanguageKey::Russian, game::ShopItemNameKey("skin_tomato"),
                 "Tomato", "Помидор"},
        NameCase{"a skin in English", LanguageKey::English, game::ShopItemNameKey("skin_tomato"),
                 "?", "Tomato"},
        NameCase{"a gun in Russian", LanguageKey::Russian, game::ShopItemNameKey("machine_gun"),
                 "machine gun", "Пулемёт"},
        NameCase{"a sandbox prop in Russian", LanguageKey::Russian,
                 game::InventoryItemNameKey("Prop_TrafficCone"), "Traffic Cone", "Конус"},
        NameCase{"a sandbox category in Russian", LanguageKey::Russian,
                 game::InventoryCategoryNameKey(game::InventoryCategoryType::Memes), "Fun stuff",
                 "Приколы"},
        NameCase{"a sandbox category in English", LanguageKey::English,
                 game::InventoryCategoryNameKey(game::InventoryCategoryType::OtherVehicles), "?",
                 "Air and riding"},
        NameCase{"an item the table lacks keeps its readable name", LanguageKey::Russian,
                 game::ShopItemNameKey("skin_from_a_newer_version"), "From a newer version",
                 "From a newer version"}),
    [](const auto& info) { return testsupport::CaseName(info.param.name); });

struct QuestionCase {
    const char* name;
    LanguageKey language;
    const char* question;
};

void PrintTo(const QuestionCase& c, std::ostream* os) {
    *os << c.name;
}

class PurchaseQuestion : public ::testing::TestWithParam<QuestionCase> {
protected:
    // Setting the language reaches beyond this test, as with the item names above.
    void TearDown() override { LocalizatioManager::SetLanguageKey(LanguageKey::English); }
};

TEST_P(PurchaseQuestion, NamesTheCoinsAndThePriceInThePlayersLanguage) {
    LocalizatioManager::SetLanguageKey(GetParam().language);
    // A float cannot hold 3.99 exactly, so a match also shows that the price is rounded to two
    // decimals for the text.
    EXPECT_EQ(game::PurchaseConfirmDialog::MessageFor(400, 3.99f), GetParam().question);
}

// The whole message is compared, with its line break and the notice that no money is taken, so a
// change of wording in either language has to be made here too. Both languages write the price
// with a point.
INSTANTIATE_TEST_SUITE_P(
    Languages, PurchaseQuestion,
    ::testing::Values(
        QuestionCase{"English", LanguageKey::English,
                     "Buy 400 coins for 3.99?\nThis is a test purchase: no real money is taken, "
                     "nothing is charged to you."},
        QuestionCase{"Russian", LanguageKey::Russian,
                     "Купить 400 монет за 3.99?\nЭто тестовая покупка: настоящие деньги не "
                     "списываются, ничего не оплачивается."}),
    [](const auto& info) { return testsupport::CaseName(info.param.name); });

}  // namespace
