#pragma once
// The first screen of the menu: the player's name, the level widget and the ways into the game
// (shop, online play, single play, the physics playground, the wheel of fortune). It also tells
// the player why the last connection to the room server failed, once.
#include <string>

#include "engine/core/Object.h"
#include "menu/BaseScreen.h"

namespace engine {
class Dropdown;
class Entity;
class InputField;
class Text;
class Transform;
}  // namespace engine

namespace game {

class MainMenuScreen : public BaseScreen {
    TR_COMPONENT(MainMenuScreen, BaseScreen)
public:
    engine::Ref<engine::Transform> CameraPosForThisScreen;
    engine::Ref<engine::Transform> playerPosForThisScreen;
    engine::Ref<engine::Entity> playerNamePlaceHolder;
    engine::Ref<engine::InputField> playerNameInput;
    engine::Ref<engine::Transform> playerShopPreview;
    engine::Ref<engine::Text> gameVersionLabel;
    engine::Ref<engine::Entity> rateButton;
    engine::Ref<engine::Entity> nameSuggestionWidget;
    engine::Ref<engine::Dropdown> namesDropDown;
    // The panel that says the connection failed, and its line for the reason.
    engine::Ref<engine::Entity> connectionFailedPanel;
    engine::Ref<engine::Text> connectionFailedReason;
    // Where the store page and the social group page are.
    std::string rateAppUrl = "https://toyrumble.example/store";
    std::string socialGroupUrl = "https://toyrumble.example/community";

    static constexpr const char* kDefaultName = "Player";

    static void Reflect(engine::TypeBuilder<MainMenuScreen>& t);
    void Start() override;
    void OnShow() override;
    void OnHide() override;
    void Update() override;

    void OnShopBtnClick();
    void OnMultiplayerBtnClick();
    void OnSingleModeBtnClick();
    void OnFunPhysicsModeBtnClick();
    void OpenGamblingScreen();
    void OnRateAppBtn();
    void OnFacebookBtn();
    void OnPrivacyBtn();
    void OnEndNameInputEdit();
    void OnTemplateNameYes();
    void OnTemplateNameNo();
    void CloseConnectionFailedPanel();

private:
    void ShowIfFailed();
};

}  // namespace game
