/*
 * Shows a promotion window when the configuration names another game that the player has not dealt
 * with yet. OnCreate hides the window and subscribes; OnConfigsLoaded then decides, opens the
 * window and gets the picture from cachedSprite or by download. Both buttons end in Dismiss, which
 * stores the mark that OnConfigsLoaded checks next time.
 */
#include "menu/NewGameBanner.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/render/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/web/WebRequest.h"
#include "menu/NetworkManager.h"
#include "menu/RemoteConfigDocument.h"
#include "menu/ScreenManager.h"

namespace game {

TR_REGISTER_COMPONENT(NewGameBanner)

void NewGameBanner::Reflect(engine::TypeBuilder<NewGameBanner>& t) {
    t.Field("previewImage", &NewGameBanner::previewImage)
        .Field("gameTitle", &NewGameBanner::gameTitle)
        .Field("window", &NewGameBanner::window)
        .Method("OnTryBtn", &NewGameBanner::OnTryBtn)
        .Method("OnHideBtn", &NewGameBanner::OnHideBtn);
}

void NewGameBanner::OnCreate() {
    // Stays hidden until a configuration has been accepted.
    if (engine::Entity* w = window.Get()) w->SetActive(false);
    NetworkManager::ConfigsLoaded().Add(this, [this](const std::string& d) { OnConfigsLoaded(d); });
    if (engine::Image* image = previewImage.Get()) image->type = engine::ImageType::Simple;
}

void NewGameBanner::OnConfigsLoaded(const std::string& document) {
    if (!ScreenManager::IsInMenuScene()) return;
    RemoteConfigDocument config;
    std::string error;
    if (RemoteConfigDocument::Parse(document, config, error) && config.NewGameBanner &&
        config.NewGameBanner->IsActive) {
        const RemoteConfigBanner& banner = *config.NewGameBanner;
        // Kept as a member because Dismiss builds its storage key from it.
        gameId = banner.Id;
        engine::PlatformInfo* platform = GetWorld().System<engine::PlatformInfo>();
        std::string ours = platform ? platform->applicationIdentifier : "";
        // A game does not advertise itself, and a stored 1 under the prefixed id means the player
        // has already answered this promotion.
        if (gameId != ours && GetWorld().Store().GetInt(kTriedKeyPrefix + gameId) != 1) {
            if (engine::Text* title = gameTitle.Get()) title->SetText(banner.gameTitle);
            gameUrl = banner.AndroidUrl;
            if (!gameUrl.empty()) {
                if (engine::Entity* w = window.Get()) w->SetActive(true);
                // A picture fetched earlier in the run is reused, so coming back to the menu needs
                // no second download.
                if (*cachedSprite) {
                    ShowPreview();
                    return;
                }
                engine::Ref<NewGameBanner> self(this);
                // Copied for the callback, because the parsed configuration is gone once this
                // method returns.
                std::string address = banner.Image;
                engine::WebRequest::Get(address)->Send([self, address](engine::WebRequest& r) {
                    // Inside the callback this name means the component, not the configuration
                    // entry; it is null once the menu has been left.
                    NewGameBanner* banner = self.Get();
                    if (!banner) return;
                    std::shared_ptr<engine::Sprite> sprite;
                    if (r.Result() == engine::WebResult::Success)
                        sprite = r.GetSprite();
                    else
                        engine::Log::Error(
                            engine::Format("error request [{0}, {1}]", address, r.Error()));
                    if (!sprite) {
                        // Without a picture the whole banner goes away, though no mark is stored,
                        // so a later visit can offer the game again.
                        banner->GetEntity().SetActive(false);
                        return;
                    }
                    *cachedSprite = sprite;
                    banner->ShowPreview();
                });
            }
            return;
        }
    }
    // Reached when the document is refused, has no active banner, or names this game or one
    // already answered.
    GetEntity().SetActive(false);
}

// Expects cachedSprite to be filled; both callers make sure of that.
void NewGameBanner::ShowPreview() {
    if (engine::Image* image = previewImage.Get())
        image->sprite = engine::AssetRef<engine::Sprite>(*cachedSprite);
}

void NewGameBanner::Dismiss() {
    GetWorld().Store().SetInt(kTriedKeyPrefix + gameId, 1);
    GetWorld().Store().Save();
    GetEntity().SetActive(false);
}

void NewGameBanner::OnTryBtn() {
    // The mark is saved before the browser opens, so it is not lost if the player never returns to
    // the game.
    Dismiss();
    engine::Browser::OpenURL(gameUrl);
}

void NewGameBanner::OnHideBtn() {
    Dismiss();
}

}  // namespace game
