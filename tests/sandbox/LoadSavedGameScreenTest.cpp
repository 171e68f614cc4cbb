// The saved-games screen: a row per save in the order they were saved, a delete button on each,
// a damaged save marked and refused with the reason on the screen while the others load, and a
// load that hands the save to the match and asks for a saved-game room on its map.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CatalogueEnums.h"
#include "core/LocalizatioManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "network/MultiplayerController.h"
#include "sandbox/GameSavingManager.h"
#include "sandbox/LoadSavedGameScreen.h"

using game::GameSavingManager;

namespace {

// Runs the screen in a single world against four stored saves, pressing its buttons directly and
// reading back the row titles, the message and the shared game configuration. The saves are
// written before OpenScreen builds the screen, and their order fixes the row numbers the tests
// use: Farm 0, Harbour 1, Broken 2, Moon 3. This minimal row template stands for one save; the
// tests reach its children by position, so Title must stay first and Delete second.
constexpr const char* kRowJson = R"({"components": [{"type": "Button"}],
  "children": [
    {"name": "Title", "components": [{"type": "Text"}]},
    {"name": "Delete", "components": [{"type": "Button"}]}]})";

class SavedGamesScreen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        world = std::make_unique<engine::World>(engine::WorldOptions{});
        // The scope makes this world the current one, so it is opened before the template and the
        // saves are set up.
        scope = std::make_unique<engine::World::Scope>(*world);
        world->Templates().AddFromJson("TestSaveRow", kRowJson);
        Save("Farm", "City");
        Save("Harbour", "Airport");
        GameSavingManager::AddNewGameTitle("Broken");
        // The record breaks off inside the objects array, so it is not valid JSON. Its title is
        // registered like the others, which is why it still gets a row.
        GameSavingManager::SaveGameInPrefs("Broken", "{ \"scene_name\": \"City\", \"objects\": [");
        // This record is well formed but names a map the game does not have. It is therefore
        // listed without the damaged mark and refused only when it is pressed.
        Save("Moon", "Atlantis");
    }
    void TearDown() override {
        // The scope refers to the world, so it has to go first.
        scope.reset();
        world.reset();
        engine::Log::SetEcho(true);
    }
    void Save(const std::string& title, const std::string& scene) {
        GameSavingManager::AddNewGameTitle(title);
        // The record is built with an empty last argument, which is enough for listing and
        // loading.
        GameSavingManager::SaveGameInPrefs(title, GameSavingManager::BuildRecord(scene, title, {}));
    }
    game::LoadSavedGameScreen* OpenScreen() {
        list = world->CreateEntity("List");
        engine::Entity* label = world->CreateEntity("Message");
        message = label->AddComponent<engine::Text>();
        // The label starts hidden, so a test can tell that the screen itself brought the message
        // up.
        label->SetActive(false);
        auto* screen =
            world->CreateEntity("LoadSavedGame")->AddComponent<game::LoadSavedGameScreen>();
        screen->rowPrefab = engine::TemplateRef("TestSaveRow");
        screen->container = &list->GetTransform();
        screen->messageLabel = message;
        // The template, container and label are assigned before this step, and the tests read the
        // rows right after it.
        world->Step(1.0 / 60);
        return screen;
    }
    std::vector<std::string> Rows(game::LoadSavedGameScreen& screen) {
        std::vector<std::string> out;
        // Empty entries are skipped, so the result holds only the titles of rows that exist. Child
        // 0 is the Title of the row template.
        for (auto& row : screen.rows)
            if (row)
                out.push_back(row->GetTransform()
                                  .GetChild(0)
                                  ->GetEntity()
                                  .GetComponent<engine::Text>()
                                  ->text);
        return out;
    }
    void Press(engine::Entity& e) { e.GetComponent<engine::Button>()->Press(); }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::World::Scope> scope;
    // The world owns both objects. The pointers are null until OpenScreen runs and must not be
    // used after TearDown.
    engine::Entity* list = nullptr;
    engine::Text* message = nullptr;
};

TEST_F(SavedGamesScreen, ListsEverySaveInOrderAndMarksTheDamagedOne) {
    game::LoadSavedGameScreen* screen = OpenScreen();
    EXPECT_EQ(Rows(*screen),
              (std::vector<std::string>{"Farm", "Harbour", "Broken (damaged)", "Moon"}));
    EXPECT_EQ(list->GetTransform().ChildCount(), 4);
}

TEST_F(SavedGamesScreen, TheDeleteButtonRemovesTheSaveAndListsTheRest) {
    game::LoadSavedGameScreen* screen = OpenScreen();
    // Row 1 is Harbour and its child 1 is the delete button.
    Press(screen->rows[1]->GetTransform().GetChild(1)->GetEntity());
    world->Step(1.0 / 60);
    EXPECT_EQ(Rows(*screen), (std::vector<std::string>{"Farm", "Broken (damaged)", "Moon"}));
    // Counting the container's children as well shows that the old rows really left the list and
    // were not merely dropped from the screen's own record.
    EXPECT_EQ(list->GetTransform().ChildCount(), 3);
    EXPECT_FALSE(GameSavingManager::GetSavedGame("Harbour"));
}

TEST_F(SavedGamesScreen, ADamagedSaveSaysWhyAndLoadsNothing) {
    game::LoadSavedGameScreen* screen = OpenScreen();
    Press(*screen->rows[2]);
    EXPECT_TRUE(message->GetEntity().ActiveSelf());
    EXPECT_NE(message->text.find("cannot be loaded"), std::string::npos) << message->text;
    // A successful load sets these items, so finding them unset shows that nothing was handed to
    // the match.
    EXPECT_FALSE(game::GameController::gameConfigData->savedGame.items);
    // The second refusal must replace the first message with its own reason, here the name of the
    // unknown map.
    Press(*screen->rows[3]);
    EXPECT_NE(message->text.find("Atlantis"), std::string::npos) << message->text;
    EXPECT_FALSE(game::GameController::gameConfigData->savedGame.items);
}

class SavedGamesScreenInRussian : public SavedGamesScreen {
protected:
    void SetUp() override {
        // The language is a global setting, so it is chosen before anything is built and put back
        // to English in TearDown; otherwise later tests would read Russian texts.
        game::LocalizatioManager::SetLanguageKey(game::LanguageKey::Russian);
        SavedGamesScreen::SetUp();
    }
    void TearDown() override {
        game::LocalizatioManager::SetLanguageKey(game::LanguageKey::English);
        SavedGamesScreen::TearDown();
    }
};

TEST_F(SavedGamesScreenInRussian, TheDamagedMarkAndTheReasonsReadInRussian) {
    game::LoadSavedGameScreen* screen = OpenScreen();
    EXPECT_EQ(Rows(*screen),
              (std::vector<std::string>{"Farm", "Harbour", "Broken (повреждено)", "Moon"}));
    Press(*screen->rows[2]);
    // Searching backwards from position 0 can only match at the start, so this checks the opening
    // words and leaves the detailed reason after them open.
    EXPECT_EQ(message->text.rfind("Это сохранение не загружается: ", 0), 0u) << message->text;
    Press(*screen->rows[3]);
    EXPECT_EQ(message->text, "Это сохранение карты «Atlantis», которой нет в игре");
}

TEST_F(SavedGamesScreen, ALoadHandsTheSaveToTheMatchAndAsksForASavedGameRoom) {
    engine::Entity* network = world->CreateEntity("Network");
    // The session has to exist before the row is pressed, since the load writes the map, room name
    // and player limit into it.
    auto* session = network->AddComponent<game::MultiplayerController>();
    game::LoadSavedGameScreen* screen = OpenScreen();
    Press(*screen->rows[1]);
    EXPECT_EQ(session->selectedMapID, game::MapID::Airport);
    EXPECT_EQ(session->newGameRoomName, "Harbour");
    EXPECT_EQ(session->maxPlayersCount, 10);
    const auto& saved = game::GameController::gameConfigData->savedGame;
    EXPECT_EQ(saved.gameTitle, "Harbour");
    EXPECT_EQ(saved.sceneName, "Airport");
    // The items are set even though the save was built with an empty list, so they tell that a
    // save was loaded, not that it contains objects.
    EXPECT_TRUE(saved.items);
}

}  // namespace
