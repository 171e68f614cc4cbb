/*
 * Compares this build's network version with the newest one in the configuration and offers an
 * update when it is behind. OnConfigsLoaded does the comparison and also takes over the
 * advertisement pause from the same app entry. The panel is the first child of this component's
 * entity, so the entity itself stays active while ShowPanel switches the child.
 */
#include "menu/NewVersionChecker.h"

#include "core/DataModel.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PlatformInfo.h"
#include "match/IAdsController.h"
#include "menu/NetworkManager.h"
#include "menu/RemoteConfigDocument.h"
#include "menu/ScreenManager.h"
#include "network/MultiplayerController.h"

namespace game {

TR_REGISTER_COMPONENT(NewVersionChecker)

void NewVersionChecker::Reflect(engine::TypeBuilder<NewVersionChecker>& t) {
    t.Method("UpdateBtnClick", &NewVersionChecker::UpdateBtnClick)
        .Method("NoThanksBtn", &NewVersionChecker::NoThanksBtn);
}

// Subscribing this early matters, because a cached document is announced as soon as the network
// manager starts.
void NewVersionChecker::OnCreate() {
    NetworkManager::ConfigsLoaded().Add(this, [this](const std::string& d) { OnConfigsLoaded(d); });
}

void NewVersionChecker::OnConfigsLoaded(const std::string& document) {
    ScreenManager* screens = ScreenManager::instance;
    if (!screens || !screens->IsINMainMenu()) return;
    RemoteConfigDocument config;
    std::string error;
    if (!RemoteConfigDocument::Parse(document, config, error) || !config.hasApps) return;
    engine::PlatformInfo* platform = GetWorld().System<engine::PlatformInfo>();
    // Stays -1 on other platforms or when the app is not listed, so no panel opens for a version
    // of 0 or more.
    int newest = -1;
    if (platform)
        if (const RemoteConfigApp* app = config.AppWithId(platform->applicationIdentifier)) {
            if (platform->kind == engine::PlatformKind::Android)
                newest = app->v_and;
            else if (platform->kind == engine::PlatformKind::IOS)
                newest = app->v_ios;
            // Applies on every platform, but an entry without the value leaves the current pause
            // as it is.
            if (app->AdsPeriod) IAdsController::pacing->AdsPauseTime = *app->AdsPeriod;
        }
    MultiplayerController* multiplayer = MultiplayerController::instance;
    int ours = multiplayer ? multiplayer->NetworkGameVersion() : 0;
    // Version 12 against 13 opens the panel, 13 against 13 does not. Without a controller ours is
    // 0, so any positive number opens it.
    if (ours < newest) ShowPanel(true);
}

void NewVersionChecker::UpdateBtnClick() {
    DataModel* data = DataModel::instance;
    if (!data) return;
    bool ios = engine::Platform::Kind() == engine::PlatformKind::IOS;
    engine::Browser::OpenURL(ios ? data->urlIOS : data->urlAndroid);
}

// The refusal is not stored, so the next configuration event can open the panel again.
void NewVersionChecker::NoThanksBtn() {
    ShowPanel(false);
}

bool NewVersionChecker::UpdatePanelShown() const {
    engine::Transform& t = GetTransform();
    return t.ChildCount() > 0 && t.GetChild(0)->GetEntity().ActiveSelf();
}

void NewVersionChecker::ShowPanel(bool show) {
    engine::Transform& t = GetTransform();
    if (t.ChildCount() > 0) t.GetChild(0)->GetEntity().SetActive(show);
}

}  // namespace game
