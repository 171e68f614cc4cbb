/*
 * Runs the main menu page: it prepares the player's name, places the camera and the shop preview,
 * reports a failed connection, and sends each button to a screen or a web page. Start fills the
 * name field and then calls OnShow itself; later visits need OnShow alone. The mode buttons hand
 * their choice on through shared state, the network service's offline flag and
 * MultiplayerController::gameType, so both are set before the next screen opens. Names go through
 * StoreName into the storage controller, and a missing controller, screen manager or widget makes
 * its step do nothing.
 */
#include "menu/MainMenuScreen.h"

#include "core/DataModel.h"
#include "core/StorageController.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "match/IAdsController.h"
#include "menu/DeviceRandom.h"
#include "menu/ScreenManager.h"
#include "network/ConnectionFailureReport.h"
#include "network/MultiplayerController.h"

namespace game {

TR_REGISTER_COMPONENT(MainMenuScreen)

namespace {

// Asks the current ads controller for an advertisement; with no controller the button simply
// carries on to its screen.
void AskForInterstitial() {
    if (IAdsController* ads = IAdsController::current->Get()) ads->ShowAdsOnGameFinished(0);
}

void SetOffline(bool offline) {
    if (engine::NetworkService* net = engine::NetworkService::Get()) net->SetOfflineMode(offline);
}

// The pointer to member names which of the manager's screens is meant, so one helper serves them
// all. The reference is resolved at the moment of the click, and the result is null without a
// manager or when that screen is gone.
BaseScreen* Screen(engine::Ref<BaseScreen> ScreenManager::*field) {
    ScreenManager* manager = ScreenManager::instance;
    return manager ? (manager->*field).Get() : nullptr;
}

void Open(engine::Ref<BaseScreen> ScreenManager::*field) {
    if (ScreenManager* manager = ScreenManager::instance) manager->ShowScreen(Screen(field));
}

void StoreName(const std::string& name) {
    if (StorageController* storage = StorageController::instance) storage->SetPlayerName(name);
}

}  // namespace

// Nothing in this class calls the button handlers; they are reached through the names registered
// here, so a handler renamed in C++ must keep its string wherever data refers to it.
void MainMenuScreen::Reflect(engine::TypeBuilder<MainMenuScreen>& t) {
    t.Field("CameraPosForThisScreen", &MainMenuScreen::CameraPosForThisScreen)
        .Field("playerPosForThisScreen", &MainMenuScreen::playerPosForThisScreen)
        .Field("playerNamePlaceHolder", &MainMenuScreen::playerNamePlaceHolder)
        .Field("playerNameInput", &MainMenuScreen::playerNameInput)
        .Field("playerShopPreview", &MainMenuScreen::playerShopPreview)
        .Field("gameVersionLabel", &MainMenuScreen::gameVersionLabel)
        .Field("rateButton", &MainMenuScreen::rateButton)
        .Field("nameSuggestionWidget", &MainMenuScreen::nameSuggestionWidget)
        .Field("namesDropDown", &MainMenuScreen::namesDropDown)
        .Field("connectionFailedPanel", &MainMenuScreen::connectionFailedPanel)
        .Field("connectionFailedReason", &MainMenuScreen::connectionFailedReason)
        .Field("rateAppUrl", &MainMenuScreen::rateAppUrl)
        .Field("socialGroupUrl", &MainMenuScreen::socialGroupUrl)
        .Method("OnShopBtnClick", &MainMenuScreen::OnShopBtnClick)
        .Method("OnMultiplayerBtnClick", &MainMenuScreen::OnMultiplayerBtnClick)
        .Method("OnSingleModeBtnClick", &MainMenuScreen::OnSingleModeBtnClick)
        .Method("OnFunPhysicsModeBtnClick", &MainMenuScreen::OnFunPhysicsModeBtnClick)
        .Method("OpenGamblingScreen", &MainMenuScreen::OpenGamblingScreen)
        .Method("OnRateAppBtn", &MainMenuScreen::OnRateAppBtn)
        .Method("OnFacebookBtn", &MainMenuScreen::OnFacebookBtn)
        .Method("OnPrivacyBtn", &MainMenuScreen::OnPrivacyBtn)
        .Method("OnEndNameInputEdit", &MainMenuScreen::OnEndNameInputEdit)
        .Method("OnTemplateNameYes", &MainMenuScreen::OnTemplateNameYes)
        .Method("OnTemplateNameNo", &MainMenuScreen::OnTemplateNameNo)
        .Method("CloseConnectionFailedPanel", &MainMenuScreen::CloseConnectionFailedPanel);
}

void MainMenuScreen::Start() {
    if (engine::Entity* rate = rateButton.Get())
        rate->SetActive(engine::Platform::Kind() == engine::PlatformKind::Android);
    if (engine::Text* label = gameVersionLabel.Get())
        if (engine::PlatformInfo* platform = engine::Platform::Get())
            label->SetText("v" + platform->version);
    PutCameraAt(CameraPosForThisScreen.Get());
    StorageController* storage = StorageController::instance;
    // Without a storage controller the default name stands in, which leads to the branch that
    // makes up a name; StoreName then does nothing and the name lasts for this visit only.
    std::string name = storage ? storage->PlayerName() : std::string(kDefaultName);
    // A stored name equal to kDefaultName counts as no name yet, so a player called exactly that
    // gets a numbered name at the next start.
    if (name != kDefaultName) {
        if (engine::Entity* placeholder = playerNamePlaceHolder.Get())
            placeholder->SetActive(false);
    } else {
        // A fresh install gets a name of its own, kept from then on. Not from the world's
        // random numbers: those start from the same seed in every install.
        name = kDefaultName + std::to_string(DeviceRandom(0, 999999));
        // With 42 drawn the name is "Player42". Once stored it differs from kDefaultName, so the
        // next start keeps it instead of drawing again.
        StoreName(name);
    }
    // Filled in without raising the field's event, since the name was read from storage or has
    // just been written there.
    if (engine::InputField* field = playerNameInput.Get()) field->SetTextWithoutNotify(name);
    OnShow();
}

void MainMenuScreen::OnShow() {
    PutCameraAt(CameraPosForThisScreen.Get());
    if (engine::Transform* preview = playerShopPreview.Get())
        if (engine::Transform* pose = playerPosForThisScreen.Get()) {
            // Position and rotation are copied in world space, but the scale below is the local
            // one, so the preview matches the pose's size when the parents of both are scaled
            // alike.
            preview->SetPositionAndRotation(pose->Position(), pose->Rotation());
            preview->SetLocalScale(pose->LocalScale());
        }
    ShowIfFailed();
}

// Lets go of the camera, so that it no longer moves with the transform it hung under once another
// screen takes over.
void MainMenuScreen::OnHide() {
    if (engine::Camera* camera = engine::Camera::Main()) camera->GetTransform().DetachFromParent();
}

// Opens the panel for a failure the player has not seen yet. It runs from OnShow, so a failure is
// reported when the player comes back to this screen.
void MainMenuScreen::ShowIfFailed() {
    ConnectionFailureReport* report = ConnectionFailureReport::instance;
    if (!report || !report->HasUnseen()) return;
    // Called for its effect on the report; the returned text is not used, because Update reads
    // Reason() afresh.
    report->TakeReason();
    if (engine::Entity* panel = connectionFailedPanel.Get()) panel->SetActive(true);
    // Writes the text at once, so the panel does not appear with an old or blank reason until the
    // next frame.
    Update();
}

// The service may name the cause a moment after the session reported the failure.
void MainMenuScreen::Update() {
    engine::Entity* panel = connectionFailedPanel.Get();
    ConnectionFailureReport* report = ConnectionFailureReport::instance;
    // The panel's own active flag is the switch: while it is closed no text is built, and while it
    // is open the reason is read again each frame.
    if (!panel || !panel->ActiveSelf() || !report) return;
    if (engine::Text* reason = connectionFailedReason.Get())
        reason->SetText("Connection fail, try again\n(" + report->Reason() + ")");
}

// Hiding the panel also stops Update from rewriting the reason.
void MainMenuScreen::CloseConnectionFailedPanel() {
    if (engine::Entity* panel = connectionFailedPanel.Get()) panel->SetActive(false);
}

void MainMenuScreen::OnShopBtnClick() {
    AskForInterstitial();
    Open(&ScreenManager::shopScreen);
}

void MainMenuScreen::OnMultiplayerBtnClick() {
    AskForInterstitial();
    if (StorageController* storage = StorageController::instance)
        engine::Log::Info("LogGameStartConfigs gun=" + storage->SelectedGun() +
                          " skin=" + storage->SelectedSkin() + " hat=" + storage->SelectedHat() +
                          " shoes=" + storage->SelectedShoes() + " eyes=" +
                          storage->SelectedEyes() + " smile=" + storage->SelectedSmile());
    // The single-player buttons leave the service in offline mode, so it has to be switched back
    // before the connection screen opens.
    SetOffline(false);
    *MultiplayerController::gameType = GameMode::TeamFight;
    Open(&ScreenManager::gameConnectionScreen);
}

void MainMenuScreen::OnSingleModeBtnClick() {
    // Both single-player buttons open the same screen, and gameType is what tells the sandbox from
    // the physics playground; it must be set before Open.
    SetOffline(true);
    *MultiplayerController::gameType = GameMode::Sandbox;
    AskForInterstitial();
    Open(&ScreenManager::singleModeScreen);
}

void MainMenuScreen::OnFunPhysicsModeBtnClick() {
    SetOffline(true);
    *MultiplayerController::gameType = GameMode::FunPhysics;
    AskForInterstitial();
    Open(&ScreenManager::singleModeScreen);
}

void MainMenuScreen::OpenGamblingScreen() {
    Open(&ScreenManager::gamblingScreen);
}

void MainMenuScreen::OnRateAppBtn() {
    engine::Browser::OpenURL(rateAppUrl);
}

void MainMenuScreen::OnFacebookBtn() {
    engine::Browser::OpenURL(socialGroupUrl);
}

// This address comes from the catalogue, unlike the two above, which are fields of the screen.
// Without a catalogue nothing opens.
void MainMenuScreen::OnPrivacyBtn() {
    if (DataModel* data = DataModel::instance) engine::Browser::OpenURL(data->privacyPolicyUrl);
}

// An emptied field is ignored: the stored name stays as it was, although the field remains blank
// until it is filled again.
void MainMenuScreen::OnEndNameInputEdit() {
    engine::InputField* field = playerNameInput.Get();
    if (!field || field->GetText().empty()) return;
    engine::Log::Info("handlePlayerNameInput2 = " + field->GetText());
    StoreName(field->GetText());
}

// Accepts the suggestion: the dropdown's current caption becomes the player's name, and storage
// and the name field are both brought up to date.
void MainMenuScreen::OnTemplateNameYes() {
    engine::Dropdown* names = namesDropDown.Get();
    std::string name = names ? names->Caption() : std::string();
    StoreName(name);
    if (engine::Entity* widget = nameSuggestionWidget.Get()) widget->SetActive(false);
    if (engine::InputField* field = playerNameInput.Get()) field->SetTextWithoutNotify(name);
}

// Refusing closes the suggestion and leaves the stored name alone.
void MainMenuScreen::OnTemplateNameNo() {
    if (engine::Entity* widget = nameSuggestionWidget.Get()) widget->SetActive(false);
}

}  // namespace game
