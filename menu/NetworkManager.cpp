/*
 * Obtains the configuration text and passes it to the ConfigsLoaded listeners. Start replays a
 * cached document or leaves a fetch for Update, which picks the address and calls LoadJsonData.
 * Its reply is checked for success, size and form, and a failure at any stage goes to
 * ApplyDefaults. The state is shared through status, so it outlives a single manager.
 */
#include "menu/NetworkManager.h"

#include "engine/core/Log.h"
#include "engine/render/AssetCache.h"
#include "engine/web/WebRequest.h"
#include "menu/RemoteConfigDocument.h"

namespace game {

TR_REGISTER_COMPONENT(NetworkManager)

void NetworkManager::Reflect(engine::TypeBuilder<NetworkManager>& t) {
    t.Field("configsUrl", &NetworkManager::configsUrl)
        .Field("timeoutSeconds", &NetworkManager::timeoutSeconds)
        .Field("maxBodyBytes", &NetworkManager::maxBodyBytes);
}

void NetworkManager::Start() {
    Status& s = *status;
    // Listeners must have subscribed by now; the banner and the version checker do so in OnCreate.
    if (!s.cachedResponse.empty()) {
        s.ConfigsLoaded.Invoke(s.cachedResponse);
        return;
    }
    fetchDue_ = true;
}

// The fetch starts at the first frame, when the menu's own settings have all been made.
void NetworkManager::Update() {
    if (!fetchDue_) return;
    fetchDue_ = false;
    // The override wins over the configured address. With neither, the defaults apply without an
    // error being logged.
    std::string url = urlOverride.empty() ? configsUrl : urlOverride;
    if (url.empty()) {
        ApplyDefaults("");
        return;
    }
    LoadJsonData(url);
}

void NetworkManager::LoadJsonData(const std::string& url) {
    Status& s = *status;
    s.url = url;
    ++s.requests;
    auto request = engine::WebRequest::Get(url);
    request->params.timeoutSeconds = timeoutSeconds;
    // The reply may come after this component is destroyed, so the callback holds a reference it
    // can test, not a bare pointer.
    engine::Ref<NetworkManager> self(this);
    size_t limit = static_cast<size_t>(maxBodyBytes);
    request->Send([self, url, limit](engine::WebRequest& r) {
        NetworkManager* manager = self.Get();
        if (!manager) return;  // the menu is gone; the next visit asks again
        if (r.Result() != engine::WebResult::Success) {
            manager->ApplyDefaults(engine::Format("error request [{0}, {1}]", url, r.Error()));
            return;
        }
        // A body of exactly the limit still passes.
        if (r.Text().size() > limit) {
            manager->ApplyDefaults(
                engine::Format("error request [{0}, the document has {1} bytes, more than {2}]",
                               url, r.Text().size(), limit));
            return;
        }
        RemoteConfigDocument document;
        std::string error;
        // Parsed here just as a check, since Start later replays the cached text without one;
        // listeners receive the text and parse it themselves.
        if (!RemoteConfigDocument::Parse(r.Text(), document, error)) {
            manager->ApplyDefaults(
                engine::Format("error request [{0}, not a configuration: {1}]", url, error));
            return;
        }
        Status& s = *status;
        s.cachedResponse = r.Text();
        s.source = "remote";
        s.lastError.clear();
        s.ConfigsLoaded.Invoke(s.cachedResponse);
    });
}

// An empty reason means nothing went wrong, so lastError keeps its value. If there is no usable
// default either, the listeners are not called at all.
void NetworkManager::ApplyDefaults(const std::string& why) {
    Status& s = *status;
    if (!why.empty()) {
        engine::Log::Error(why);
        s.lastError = why;
    }
    std::string document = DefaultDocument();
    s.source = document.empty() ? "none" : "default";
    if (!document.empty()) s.ConfigsLoaded.Invoke(document);
}

// The default must pass the same parser as a fetched document. An unreadable file gives an empty
// result silently, a refused one is logged first.
std::string NetworkManager::DefaultDocument() {
    std::string text;
    if (!engine::ReadWholeFile(engine::CurrentContentDir() + "/config/remote-config.json", text))
        return {};
    RemoteConfigDocument document;
    std::string error;
    if (!RemoteConfigDocument::Parse(text, document, error)) {
        engine::Log::Error("The default configuration is refused: " + error);
        return {};
    }
    return text;
}

}  // namespace game
