#pragma once
// Fetches the remote configuration document once per run and hands it to its listeners (the
// version checker, the new-game banner, the cross-promotion panel) at every visit of the menu.
// A failed fetch (error status, no connection, time-out, a body too large, not a JSON object,
// a key of the wrong type) logs one line and leaves the game's own defaults in force: the
// default document of content/config, never cached, so the next menu visit tries again.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/PerWorld.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class NetworkManager : public engine::Component {
    TR_COMPONENT(NetworkManager, engine::Component)
public:
    // The document's address; empty: the default document only. --config-url replaces it.
    std::string configsUrl;
    float timeoutSeconds = 5;
    int maxBodyBytes = 256 * 1024;

    // Where the configuration in force came from, and what became of the fetches of this run.
    struct Status {
        std::string cachedResponse;   // the fetched document; empty until a fetch succeeds
        std::string source = "none";  // "none", "default" (content/config) or "remote"
        std::string url;
        int requests = 0;
        std::string lastError;
        engine::Event<const std::string&> ConfigsLoaded;
    };
    static inline engine::PerWorld<Status> status;
    static engine::Event<const std::string&>& ConfigsLoaded() { return status->ConfigsLoaded; }
    // Set by --config-url: the address every menu's manager fetches from.
    static inline std::string urlOverride;

    static void Reflect(engine::TypeBuilder<NetworkManager>& t);
    void Start() override;
    void Update() override;
    void LoadJsonData(const std::string& url);
    // The game's own document (content/config/remote-config.json), empty when unreadable.
    static std::string DefaultDocument();

private:
    void ApplyDefaults(const std::string& why);
    bool fetchDue_ = false;
};

}  // namespace game
