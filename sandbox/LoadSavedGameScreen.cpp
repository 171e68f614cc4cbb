/*
 * Builds the list of saves and starts a room from the chosen one. Start hooks the mode menu and
 * fills the list, and each row's buttons lead to LoadGame or DeleteGame with the title they were
 * built for. Loading reads the record again, finds its map, and puts everything into the shared
 * session and game configuration before asking for the room. A failure on the way is shown through
 * Report and leaves the session untouched.
 */
#include "sandbox/LoadSavedGameScreen.h"

#include "core/LocalizatioManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "menu/ScreenManager.h"
#include "network/MultiplayerController.h"
#include "sandbox/GameModeSelectionMenu.h"
#include "sandbox/GameSavingManager.h"
#include "sandbox/SavedGameFiles.h"

namespace game {

TR_REGISTER_COMPONENT(LoadSavedGameScreen)

void LoadSavedGameScreen::Reflect(engine::TypeBuilder<LoadSavedGameScreen>& t) {
    t.Field("rowPrefab", &LoadSavedGameScreen::rowPrefab)
        .Field("container", &LoadSavedGameScreen::container)
        .Field("gameModeSelectionMenu", &LoadSavedGameScreen::gameModeSelectionMenu)
        .Field("messageLabel", &LoadSavedGameScreen::messageLabel);
}

void LoadSavedGameScreen::Start() {
    if (GameModeSelectionMenu* menu = gameModeSelectionMenu.Get())
        menu->OnGameModeSelected = [this](GameMode mode) { GameModeSelected(mode); };
    CreateListOfSavedGames();
}

// Writes straight to the shared game type, which PauseWindow::Start reads later to decide on its
// save button.
void LoadSavedGameScreen::GameModeSelected(GameMode mode) {
    *MultiplayerController::gameType = mode;
}

void LoadSavedGameScreen::CreateListOfSavedGames() {
    for (auto& row : rows)
        if (engine::Entity* e = row.Get()) {
            for (auto* button : e->GetComponentsInChildren<engine::Button>(true))
                button->onClick.RemoveAllListeners();
            GetWorld().Destroy(e);
        }
    rows.clear();
    // Children of the container that are not in rows are cleared as well, so the new list starts
    // from an empty container.
    if (engine::Transform* list = container.Get())
        for (engine::Transform* child : list->Children()) GetWorld().Destroy(&child->GetEntity());
    for (const std::string& title : GameSavingManager::GetSavedGamesList()) {
        engine::Entity* row = GetWorld().InstantiateTemplate(rowPrefab.Name());
        // All rows use the same template, so if it cannot be instantiated once there is no point
        // in trying the remaining titles.
        if (!row) break;
        row->GetTransform().SetParent(container.Get(), false);
        row->GetTransform().SetLocalScale({1, 1, 1});
        std::string error;
        // The record is read here only to learn whether it can be read; the error text is dropped,
        // and LoadGame reads again to get it.
        bool readable = GameSavingManager::GetSavedGame(title, &error).has_value();
        engine::Transform& t = row->GetTransform();
        // The row template must keep this order: child 0 holds the label, child 1 is the delete
        // button, and the load button sits on the row itself.
        if (engine::Transform* label = t.GetChild(0))
            if (auto* text = label->GetEntity().GetComponentInChildren<engine::Text>(true))
                text->SetText(readable ? title
                                       : title + LocalizatioManager::GetStringByKey(kDamagedMarkKey));
        if (engine::Transform* del = t.GetChild(1))
            if (auto* button = del->GetEntity().GetComponent<engine::Button>())
                button->onClick.AddListener(this, [this, title] { DeleteGame(title); });
        if (auto* button = row->GetComponent<engine::Button>())
            button->onClick.AddListener(this, [this, title] { LoadGame(title); });
        rows.emplace_back(row);
    }
}

void LoadSavedGameScreen::DeleteGame(const std::string& title) {
    engine::Log::Info(title);
    GameSavingManager::RemoveGame(title);
    // Comes last because title may belong to the clicked button's listener, which the rebuild
    // removes; do not use title after this call.
    CreateListOfSavedGames();
}

void LoadSavedGameScreen::Report(const std::string& text) {
    if (engine::Text* label = messageLabel.Get()) {
        label->SetText(text);
        label->GetEntity().SetActive(true);
    }
}

void LoadSavedGameScreen::LoadGame(const std::string& title) {
    std::string error;
    auto info = GameSavingManager::GetSavedGame(title, &error);
    if (!info) {
        Report(LocalizatioManager::GetStringByKey("save_cannot_load") + error);
        return;
    }
    engine::Log::Info("sceneName = " + info->sceneName);
    auto map = SavedGameFiles::MapOf(info->sceneName);
    if (!map) {
        Report(engine::Format(LocalizatioManager::GetStringByKey("save_unknown_map"), info->sceneName));
        return;
    }
    MultiplayerController* session = MultiplayerController::instance;
    // Checked before the loading screen is shown, so that it is not left up with no room on the
    // way.
    if (!session) return;
    ScreenManager::ShowLoadingIfAny(true);
    session->selectedMapID = *map;
    GameController::gameConfigData->savedGame = *info;
    session->maxPlayersCount = kSavedRoomPlayers;
    session->newGameRoomName = title;
    session->CreateRoomWithSelectedParams(true);
}

}  // namespace game
