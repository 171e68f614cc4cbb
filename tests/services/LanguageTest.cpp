// Which language a run shows, and how the labels of the scenes follow it: the system language,
// the player's choice in the settings and --language; the labels' keys and their own texts.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "MenuWorlds.h"
#include "core/LocalizatioManager.h"
#include "core/LocalizedLabel.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "support/CaseNames.h"
#include "support/LatinLetters.h"

namespace {

using engine::SystemLanguage;
using game::LanguageKey;
using game::LocalizatioManager;
using menutest::Control;
using menutest::MenuClient;
using menutest::MenuWorlds;

// Every test leaves the run's language as it found it: English, nothing forced.
class LanguageTest : public ::testing::Test {
protected:
    // The language and the forced choice are set through static calls with no world in them, so
    // they outlive the world a test builds. A Russian left behind would make a later test read the
    // wrong texts.
    void TearDown() override {
        LocalizatioManager::ForceLanguage(std::nullopt);
        LocalizatioManager::SetLanguageKey(LanguageKey::English);
    }
};

struct Choice {
    const char* what;
    SystemLanguage system;
    // The rows use 0 for English, 1 for Russian and 7 for a number that names no language.
    int stored;  // -1: the player never chose
    // Empty stands for a run without --language.
    std::optional<LanguageKey> forced;
    LanguageKey expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of Choice. A failure then shows the row's description instead of raw bytes.
void PrintTo(const Choice& c, std::ostream* os) {
    *os << c.what;
}

// The test body forces a language but never calls SetLanguageKey, so the forced one is all there
// is to undo.
class LanguageChoice : public ::testing::TestWithParam<Choice> {
protected:
    void TearDown() override { LocalizatioManager::ForceLanguage(std::nullopt); }
};

// Each row gets a world of its own, and the rows with -1 rely on its store holding no language
// yet. The three sources are put in place first, then ChooseLanguage is asked for its answer
// directly, with no scene or label involved.
TEST_P(LanguageChoice, PicksTheLanguageOfTheRun) {
    const Choice& c = GetParam();
    engine::World world;
    world.System<engine::PlatformInfo>()->language = c.system;
    // A player who never chose is a missing key, not a stored -1; an odd stored number is a
    // separate case, covered by the row with 7.
    if (c.stored >= 0) world.Store().SetInt(LocalizatioManager::kLanguageStoreKey, c.stored);
    // Called for an empty choice too, so each row states outright whether something is forced.
    LocalizatioManager::ForceLanguage(c.forced);
    EXPECT_EQ(LocalizatioManager::ChooseLanguage(world), c.expected);
}

// The rows climb in precedence: the device alone, then a stored choice against the device, then a
// forced language against both. In the last row the device is Russian and the store holds 1, also
// Russian, so an English answer can come from nowhere but the command line. With 7 stored, the
// answer falls back to the device's Russian, not to English.
INSTANTIATE_TEST_SUITE_P(
    Devices, LanguageChoice,
    ::testing::Values(
        Choice{"a Russian device", SystemLanguage::Russian, -1, {}, LanguageKey::Russian},
        Choice{"an English device", SystemLanguage::English, -1, {}, LanguageKey::English},
        Choice{
            "a German device reads English", SystemLanguage::German, -1, {}, LanguageKey::English},
        Choice{"an unknown locale reads English",
               SystemLanguage::Unknown,
               -1,
               {},
               LanguageKey::English},
        Choice{"the settings choice wins over the device",
               SystemLanguage::English,
               1,
               {},
               LanguageKey::Russian},
        Choice{"English chosen on a Russian device",
               SystemLanguage::Russian,
               0,
               {},
               LanguageKey::English},
        Choice{"a stored value of no language is ignored",
               SystemLanguage::Russian,
               7,
               {},
               LanguageKey::Russian},
        Choice{"the command line wins over the settings", SystemLanguage::Russian, 1,
               LanguageKey::English, LanguageKey::English}),
    testsupport::NamedByWhat<Choice>);

// A text element with a label of the given key, its scene text `shown`.
struct Labelled {
    // Both point at components of an entity created in the caller's world, so they are for use
    // while that world lives.
    engine::Text* text;
    game::LocalizedLabel* label;
};

// Text, scene text and key are all in place before the caller's first Step, which is when the
// label first runs. A test that wants the game to write first does so between this call and that
// Step.
Labelled MakeLabel(engine::World& world, const std::string& key, const std::string& shown) {
    engine::Entity* e = world.CreateEntity("Label");
    auto* text = e->AddComponent<engine::Text>();
    text->SetText(shown);
    auto* label = e->AddComponent<game::LocalizedLabel>();
    label->localizationKey = key;
    return {text, label};
}

// The label is never told of the change: the test sets the language and steps one frame of a
// sixtieth of a second. The scene's text is the English "Back", so reading "Назад" proves that the
// label wrote it, and reading "Back" afterwards proves that it wrote again.
TEST_F(LanguageTest, ALabelShowsItsKeyInTheLanguageAndFollowsAChange) {
    engine::World world;
    engine::World::Scope scope(world);
    LocalizatioManager::SetLanguageKey(LanguageKey::Russian);
    Labelled l = MakeLabel(world, "back", "Back");
    world.Step(1.0 / 60);
    EXPECT_EQ(l.text->GetText(), "Назад");
    LocalizatioManager::SetLanguageKey(LanguageKey::English);
    world.Step(1.0 / 60);
    EXPECT_EQ(l.text->GetText(), "Back");
}

// Russian is set so that an attempt to translate would have a chance to show; the name has to come
// through the frame unchanged.
TEST_F(LanguageTest, ALabelWithAnEmptyKeyKeepsTheScenesText) {
    engine::World world;
    engine::World::Scope scope(world);
    LocalizatioManager::SetLanguageKey(LanguageKey::Russian);
    Labelled l = MakeLabel(world, "", "Bouncy Bob");
    world.Step(1.0 / 60);
    EXPECT_EQ(l.text->GetText(), "Bouncy Bob");
}

// The text no longer matches the scene's "Connection fail, try again" when the label first runs,
// and that has to be enough to keep the label away, both on its first frame and after a later
// change of language.
TEST_F(LanguageTest, ALabelLeavesAloneATextTheGameHasWritten) {
    engine::World world;
    engine::World::Scope scope(world);
    LocalizatioManager::SetLanguageKey(LanguageKey::Russian);
    Labelled l = MakeLabel(world, "connection_fail", "Connection fail, try again");
    // Written by the game before the label first runs (a panel opened with its reason).
    l.text->SetText("Нет сети\n(timed out)");
    world.Step(1.0 / 60);
    EXPECT_EQ(l.text->GetText(), "Нет сети\n(timed out)");
    // A change of language makes an ordinary label rewrite its text, as the test of "back" shows,
    // so the game's message is checked against that as well.
    LocalizatioManager::SetLanguageKey(LanguageKey::English);
    world.Step(1.0 / 60);
    EXPECT_EQ(l.text->GetText(), "Нет сети\n(timed out)");
    // Asked by code for a key, it always shows it.
    l.label->SetTextByKey("close");
    // Read without a Step in between: SetTextByKey has to write at once, over the game's own text,
    // in the current language, English by now.
    EXPECT_EQ(l.text->GetText(), "Close");
}

// The Russian text is the same for all rows, so the test sets it itself and it has no field here.
struct OwnTexts {
    const char* what;
    SystemLanguage system;
    const char* english;
    // An empty string means that the label has no German text.
    const char* german;
    const char* expected;
};

void PrintTo(const OwnTexts& c, std::ostream* os) {
    *os << c.what;
}

class OwnTextsLabel : public ::testing::TestWithParam<OwnTexts> {};

// The label stands alone, without an entity or a world, so ChooseText has to work from the label's
// own fields and the system language passed in as a number. The run's language set through
// LocalizatioManager plays no part in what is expected.
TEST_P(OwnTextsLabel, PicksItsTextBySystemLanguage) {
    const OwnTexts& c = GetParam();
    game::LocalizedLabel2 label;
    label.englishText = c.english;
    label.russianText = "По-русски";
    label.germanText = c.german;
    EXPECT_EQ(label.ChooseText(static_cast<int>(c.system)), c.expected);
}

// English is the fallback in two ways: for German when its text is empty, and for French, for
// which the test sets no text at all. The French row keeps "Hallo" filled in, so that a German
// text shown to the wrong device would be noticed.
INSTANTIATE_TEST_SUITE_P(
    Devices, OwnTextsLabel,
    ::testing::Values(
        OwnTexts{"a German device shows the German text", SystemLanguage::German, "Hello", "Hallo",
                 "Hallo"},
        OwnTexts{"a German device without one shows English", SystemLanguage::German, "Hello", "",
                 "Hello"},
        OwnTexts{"an English device", SystemLanguage::English, "Hello", "Hallo", "Hello"},
        OwnTexts{"a Russian device", SystemLanguage::Russian, "Hello", "Hallo", "По-русски"},
        OwnTexts{"a French device without one shows English", SystemLanguage::French, "Hello",
                 "Hallo", "Hello"}),
    testsupport::NamedByWhat<OwnTexts>);

// ---- the menu scene --------------------------------------------------------------------------

TEST_F(LanguageTest, TheMenuOpensInTheForcedLanguage) {
    // Forced before the client is added, so that the menu's first texts already come out in
    // Russian.
    LocalizatioManager::ForceLanguage(LanguageKey::Russian);
    MenuWorlds w;
    MenuClient& c = w.Add();
    w.Step();
    EXPECT_EQ(c.Read(Control("MainMenu", "Multiplayer")), "ИГРАТЬ ОНЛАЙН");
    EXPECT_EQ(c.Read(Control("MainMenu", "NameCard/Caption")), "ТВОЁ ИМЯ");
    ASSERT_TRUE(c.Click(Control("MainMenu", "Shop")));
    // The shop gets 0.3 s of stepped time to come up before its texts are read.
    w.StepFor(0.3);
    EXPECT_EQ(c.Read(Control("Shop", "TopBar/Title")), "Настройки игрока");
    EXPECT_EQ(c.Read(Control("Shop", "TopBar/Back")), "< Назад");
}

// Nothing is forced here, because a forced language would win over the stored one and hide whether
// the click was remembered.
TEST_F(LanguageTest, TheSettingsSwitchTheLanguageAtOnceAndForLaterRuns) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    w.Step();
    // The starting language is checked first, so that the Russian read later can only be the work
    // of the click.
    ASSERT_EQ(c.Read(Control("MainMenu", "Multiplayer")), "PLAY ONLINE");
    ASSERT_TRUE(c.Click(Control("MainMenu", "Settings")));
    w.StepFor(0.3);
    ASSERT_TRUE(c.Click(Control("Settings", "Card/Russian")));
    w.Step();
    EXPECT_EQ(c.Read(Control("Settings", "TopBar/Title")), "Настройки");
    EXPECT_EQ(c.Read(Control("Settings", "TopBar/Back")), "< Назад");
    // The default of -1 tells a key that was never written from a stored 0, which is English.
    EXPECT_EQ(c.World().Store().GetInt(LocalizatioManager::kLanguageStoreKey, -1), 1);
    // The next run on this device starts in the chosen language, whatever the system's.
    c.World().System<engine::PlatformInfo>()->language = SystemLanguage::English;
    // ChooseLanguage is asked directly in place of a second run. The device is set to English, so
    // a Russian answer has to come from the stored 1.
    EXPECT_EQ(LocalizatioManager::ChooseLanguage(c.World()), LanguageKey::Russian);
    ASSERT_TRUE(c.Click(Control("Settings", "Card/English")));
    w.Step();
    EXPECT_EQ(c.Read(Control("Settings", "TopBar/Title")), "Settings");
}

// "where: text" for every text on the screen that still holds an English letter.
void CollectEnglish(MenuClient& c, const std::string& where, std::vector<std::string>& faults) {
    engine::World::Scope scope(c.World());
    for (engine::Text* text : c.World().FindObjectsOfType<engine::Text>()) {
        // Texts that are disabled, or that sit under an inactive parent, are passed over. A screen
        // therefore has to be open when it is checked; its hidden panels prove nothing.
        if (!text->IsEnabled() || !text->GetEntity().ActiveInHierarchy()) continue;
        std::string shown = text->VisibleText();
        // One Latin letter is enough to report the whole text, with the place in front, as in
        // "Hats: Buy".
        if (testsupport::HasLatinLetter(shown)) faults.push_back(where + ": " + shown);
    }
}

// Faults from all the screens gather in one list that is compared at the end, so one run reports
// them together. The clicks are asserted instead, since after a failed click the texts would
// belong to the wrong screen.
TEST_F(LanguageTest, TheShopInEveryCategoryAndTheCoinStoreShowNoEnglishInRussian) {
    LocalizatioManager::ForceLanguage(LanguageKey::Russian);
    MenuWorlds w;
    MenuClient& c = w.Add();
    w.Step();
    ASSERT_TRUE(c.Click(Control("MainMenu", "Shop")));
    w.StepFor(0.3);
    std::vector<std::string> faults;
    // The categories are opened one after another because CollectEnglish sees just what is active
    // at that moment.
    for (const char* category : {"Skins", "Skins2", "Hats", "Shoes", "Eyes", "Smiles",
                                 "WeaponsCat1", "WeaponsCat2", "Vehicles", "OtherVehicles", "Pets",
                                 "Bodyguards"}) {
        ASSERT_TRUE(c.Click(category)) << category;
        w.StepFor(0.2);
        CollectEnglish(c, category, faults);
    }
    ASSERT_TRUE(c.Click("Hats"));
    w.StepFor(0.2);
    // A locked item brings up a text that the category lists alone may not show: the level that
    // opens it, 25 for this hat.
    ASSERT_TRUE(c.Click("hat_crown"));
    w.StepFor(0.2);
    EXPECT_EQ(c.Read(Control("Shop", "Items/Locked")), "Откроется на уровне 25");
    CollectEnglish(c, "a locked hat", faults);
    ASSERT_TRUE(c.Click(Control("Shop", "TopBar/Back")));
    w.StepFor(0.3);
    ASSERT_TRUE(c.Click(Control("MainMenu", "Bank")));
    w.StepFor(0.3);
    CollectEnglish(c, "the coin store", faults);
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the offending texts.
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
