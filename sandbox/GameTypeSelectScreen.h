#pragma once
// The screen that creates a room: a mode, a map from the tiles, a player limit and a title. The
// single-play screen is a variant of it.
#include <vector>

#include "core/CatalogueRecords.h"
#include "core/GameEnums.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "menu/BaseScreen.h"

namespace engine {
class InputField;
class Text;
class Transform;
}  // namespace engine

namespace game {

class GameModeSelectionMenu;
class MapItemButton;

class GameTypeSelectScreen : public BaseScreen {
    TR_COMPONENT(GameTypeSelectScreen, BaseScreen)
public:
    engine::Ref<engine::Text> playersCountLabel;
    engine::Ref<engine::InputField> gameTitleInput;
    engine::TemplateRef MapItemButtonPrefab;
    engine::Ref<engine::Transform> mapsContainer;
    std::int32_t playersCount = 8;
    engine::Ref<GameModeSelectionMenu> gameModeSelectionMenu;
    std::vector<engine::Ref<MapItemButton>> mapItems;

    static void Reflect(engine::TypeBuilder<GameTypeSelectScreen>& t);
    void Start() override { FirstRun(); }
    void OnDestroy() override { Destroyed(); }

    virtual void FirstRun();
    virtual void Destroyed() {}
    virtual void OnCreateRoomFailed();
    virtual void GameModeSelected(GameMode mode);
    virtual void CreateGameBtnClick();
    virtual void CreateMapsList();
    virtual std::vector<Map> GetMaps();
    void OnShow() override;

    void PlusUpPlayersCount();
    void MinusUpPlayersCount();

protected:
    void ShowPlayersCount();
};

// Single play (sandbox or the physics playground): the room is the player's alone and offline.
class SingleModeGameScreen : public GameTypeSelectScreen {
    TR_COMPONENT(SingleModeGameScreen, GameTypeSelectScreen)
public:
    static void Reflect(engine::TypeBuilder<SingleModeGameScreen>&) {}
    void FirstRun() override;
    void OnShow() override;
    std::vector<Map> GetMaps() override;
    void CreateGameBtnClick() override;
    void OnJoinedLobby();
};

}  // namespace game
