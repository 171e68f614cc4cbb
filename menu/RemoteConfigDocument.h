#pragma once
// The remote configuration document, read and checked: every key the game reads, with its
// type. A missing key reads as empty, false or 0; a key of the wrong type refuses the whole
// document, so a half-understood configuration never takes effect.
#include <optional>
#include <string>
#include <vector>

namespace game {

struct RemoteConfigApp {
    std::string Id, Name, Icon, UrlAndroid, UrlIOS;
    int v_and = 0;
    int v_ios = 0;
    std::optional<int> AdsPeriod;  // seconds between interstitials
};

struct RemoteConfigBanner {
    bool IsActive = false;
    std::string Id, gameTitle, AndroidUrl, Image;
};

struct RemoteConfigDocument {
    bool IsAdsActive = false;
    bool hasApps = false;
    std::vector<RemoteConfigApp> Apps;
    std::optional<RemoteConfigBanner> NewGameBanner;

    // False (and why, naming the key) for text that is not a JSON object or has a key of the
    // wrong type.
    static bool Parse(const std::string& text, RemoteConfigDocument& out, std::string& error);
    // The first entry for this application, if any.
    const RemoteConfigApp* AppWithId(const std::string& id) const;
};

}  // namespace game
