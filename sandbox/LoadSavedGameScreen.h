#pragma once
// The menu screen of saved sandbox worlds: one row per save, which starts a room from it, with
// a button that deletes it. A save whose record cannot be read is marked and says why instead
// of loading; the others are not held back by it.
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "menu/BaseScreen.h"

namespace engine {
class Entity;
class Text;
class Transform;
}  // namespace engine

namespace game {

class GameModeSelectionMenu;

class LoadSavedGameScreen : public BaseScreen {
    TR_COMPONENT(LoadSavedGameScreen, BaseScreen)
public:
    static constexpr int kSavedRoomPlayers = 10;
    // The key of the mark after the title of a save that does not read.
    static constexpr const char* kDamagedMarkKey = "save_damaged";

    engine::TemplateRef rowPrefab;
    engine::Ref<engine::Transform> container;
    engine::Ref<GameModeSelectionMenu> gameModeSelectionMenu;
    std::vector<engine::Ref<engine::Entity>> rows;
    // Where the screen says why a save cannot be loaded.
    engine::Ref<engine::Text> messageLabel;

    static void Reflect(engine::TypeBuilder<LoadSavedGameScreen>& t);

    void Start() override;

    void CreateListOfSavedGames();
    void GameModeSelected(GameMode mode);
    // The row buttons.
    void LoadGame(const std::string& title);
    void DeleteGame(const std::string& title);

private:
    void Report(const std::string& text);
};

}  // namespace game
