/*
 * Builds the buttons that promote other apps once the remote configuration arrives. OnCreate hides
 * the window and subscribes to the configuration; OnConfigsLoaded parses it, makes a button for
 * each app that passes its checks and then shows the window. Icons come from a per-world cache or
 * are downloaded in the background, so a button can appear before its picture. Close sets a
 * per-world flag that makes a widget created later switch itself off.
 */
#include "menu/AdsWidget.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/web/WebRequest.h"
#include "menu/NetworkManager.h"
#include "menu/RemoteConfigDocument.h"

namespace game {

TR_REGISTER_COMPONENT(AdsWidget)

void AdsWidget::Reflect(engine::TypeBuilder<AdsWidget>& t) {
    t.Field("AdsBtnPrefab", &AdsWidget::AdsBtnPrefab)
        .Field("container", &AdsWidget::container)
        .Field("window", &AdsWidget::window)
        .Method("Close", &AdsWidget::Close);
}

void AdsWidget::OnCreate() {
    // Once closed, a new widget does not even subscribe, so no buttons are built and no icons are
    // fetched for it.
    if (*dontShowOnThisSession) {
        GetEntity().SetActive(false);
        return;
    }
    if (engine::Entity* w = window.Get()) w->SetActive(false);
    NetworkManager::ConfigsLoaded().Add(this, [this](const std::string& d) { OnConfigsLoaded(d); });
}

void AdsWidget::OnConfigsLoaded(const std::string& document) {
    RemoteConfigDocument config;
    std::string error;
    // A document that does not parse changes nothing: the window stays hidden as OnCreate left it.
    if (!RemoteConfigDocument::Parse(document, config, error)) return;
    engine::Entity* w = window.Get();
    if (!config.IsAdsActive) {
        if (w) w->SetActive(false);
        return;
    }
    engine::PlatformInfo* platform = GetWorld().System<engine::PlatformInfo>();
    // Without platform information the identifier is empty, so the comparison below then leaves
    // out only entries with an empty id.
    std::string ours = platform ? platform->applicationIdentifier : "";
    bool ios = platform && platform->kind == engine::PlatformKind::IOS;
    engine::Transform* parent = container.Get();
    for (const RemoteConfigApp& app : config.Apps) {
        if (app.Id == ours) continue;
        // Any platform other than iOS, an unknown one included, takes the Android address.
        std::string address = ios ? app.UrlIOS : app.UrlAndroid;
        // An app without an address for this platform gets no button, since a click would have
        // nothing to open.
        if (address.empty() || !parent) continue;
        engine::InstantiateParams params;
        params.parent = parent;
        engine::Entity* button = GetWorld().InstantiateTemplate(AdsBtnPrefab, params);
        if (!button) continue;
        button->name = app.Id;
        // Set after parenting, so the button takes its size from the container's scale alone.
        button->GetTransform().SetLocalScale({1, 1, 1});
        if (auto* b = button->GetComponent<engine::Button>())
            b->onClick.AddListener(button, [address] { engine::Browser::OpenURL(address); });
        if (auto* label = button->GetComponentInChildren<engine::Text>(true))
            label->SetText(app.Name);
        engine::Image* icon = button->GetComponent<engine::Image>();
        auto cached = cachedImages->find(app.Id);
        if (cached != cachedImages->end()) {
            if (icon) icon->sprite = engine::AssetRef<engine::Sprite>(cached->second);
        } else if (!app.Icon.empty() && GetEntity().ActiveInHierarchy()) {
            // The download can outlast the button, so the callback holds a reference it checks
            // again instead of a raw pointer. The sprite is cached before that check, so it is
            // kept for the next widget even if this button is gone.
            engine::Ref<engine::Entity> target(button);
            std::string id = app.Id, url = app.Icon;
            engine::WebRequest::Get(url)->Send([target, id, url](engine::WebRequest& r) {
                if (r.Result() != engine::WebResult::Success) {
                    engine::Log::Error(engine::Format("error request [{0}, {1}]", url, r.Error()));
                    return;  // the template's image stays
                }
                std::shared_ptr<engine::Sprite> sprite = r.GetSprite();
                if (!sprite) return;
                (*cachedImages)[id] = sprite;
                if (engine::Entity* e = target.Get())
                    if (auto* image = e->GetComponent<engine::Image>())
                        image->sprite = engine::AssetRef<engine::Sprite>(sprite);
            });
        }
    }
    if (w) w->SetActive(true);
}

void AdsWidget::Close() {
    *dontShowOnThisSession = true;
    GetEntity().SetActive(false);
}

}  // namespace game
