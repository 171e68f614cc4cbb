#include "MatchSummary.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "character/CharacterMotor.h"
#include "core/Device.h"
#include "core/LocalizatioManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "match/IAdsController.h"
#include "menu/AdsController.h"
#include "menu/NetworkManager.h"
#include "menu/NewVersionChecker.h"
#include "menu/ScreenManager.h"
#include "sandbox/PauseWindow.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void Text(Writer& w, const char* key, const std::string& value) {
    w.Key(key);
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

int ViewIdOf(const game::IMatchCharacter& c) {
    engine::NetworkView* view = c.View();
    return view ? view->ViewId() : 0;
}

game::PlayerWeaponManager* WeaponsOf(const game::IMatchCharacter* c) {
    game::CharacterMotor* motor = game::CharacterMotor::Of(const_cast<game::IMatchCharacter*>(c));
    return motor ? motor->playerWeaponManager.Get() : nullptr;
}

// The shop id of the weapon this client shows in the character's hands; "" for none.
void Weapon(Writer& w, const game::IMatchCharacter* c) {
    game::PlayerWeaponManager* weapons = WeaponsOf(c);
    Text(w, "weapon", weapons ? weapons->currentGuId() : std::string());
}

void Character(Writer& w, const game::IMatchCharacter& c) {
    w.StartObject();
    Text(w, "name", c.PlayerName());
    w.Key("viewId");
    w.Int(ViewIdOf(c));
    Text(w, "team", engine::EnumName(c.Team()));
    w.Key("hp");
    w.Double(c.HP());
    w.Key("frags");
    w.Int(c.Frags());
    Weapon(w, &c);
    // Where this client shows the other player.
    engine::Vec3 position;
    if (engine::NetworkView* view = c.View()) position = view->GetTransform().Position();
    game::WriteVector(w, "position", position);
    w.EndObject();
}

void Counts(Writer& w, const game::PlayCounts& counts) {
    w.Key("jumps");
    w.Int(counts.jumps);
    w.Key("jetpackSeconds");
    w.Double(counts.jetpackSeconds);
    w.Key("shotsFired");
    w.Int(counts.shotsFired);
    w.Key("deaths");
    w.Int(counts.deaths);
    w.Key("respawns");
    w.Int(counts.respawns);
    w.Key("damageDealt");
    w.Double(counts.damageDealt);
    w.Key("damageTaken");
    w.Double(counts.damageTaken);
    w.Key("killedBy");
    w.StartArray();
    for (const std::string& killer : counts.killedBy)
        w.String(killer.c_str(), static_cast<rapidjson::SizeType>(killer.size()));
    w.EndArray();
}

// The screen or panel in front: a menu screen (or the panel open over it), the map's pause
// window, or the map's game window.
std::string ShownScreen() {
    if (game::ScreenManager* menu = game::ScreenManager::instance) return menu->ShownName();
    if (game::PauseWindow* pause = game::PauseWindow::instance;
        pause && pause->GetEntity().ActiveInHierarchy())
        return "PauseWindow";
    return game::GameController::instance ? "GameWindow" : "";
}

// The remote configuration in force: where it came from and what it set.
void ConfigInForce(Writer& w) {
    const game::NetworkManager::Status& status = *game::NetworkManager::status;
    w.Key("config");
    w.StartObject();
    Text(w, "source", status.source);
    Text(w, "url", status.url);
    w.Key("requests");
    w.Int(status.requests);
    Text(w, "error", status.lastError);
    w.Key("adsPauseTime");
    w.Int(game::IAdsController::pacing->AdsPauseTime);
    game::NewVersionChecker* checker =
        engine::World::Current()->FindObjectOfType<game::NewVersionChecker>();
    w.Key("updateOffered");
    w.Bool(checker && checker->UpdatePanelShown());
    w.EndObject();
}

// Per kind of video: how many were asked for and shown, and how they ended.
void AdsSeen(Writer& w) {
    const game::AdsController::State& ads = *game::AdsController::state;
    w.Key("ads");
    w.StartObject();
    for (const char* kind : {"interstitial", "rewarded"}) {
        w.Key(kind);
        w.StartObject();
        auto found = ads.counts.find(kind);
        for (const char* what : {"requested", "shown", "finished", "skipped", "failed"}) {
            w.Key(what);
            int n = 0;
            if (found != ads.counts.end())
                if (auto it = found->second.find(what); it != found->second.end()) n = it->second;
            w.Int(n);
        }
        w.EndObject();
    }
    w.EndObject();
}

// The device profile in force.
void DeviceProfile(Writer& w) {
    w.Key("device");
    w.StartObject();
    w.Key("weak");
    w.Bool(game::Device::isWeakDevice());
    Text(w, "profile", game::Device::ForcedWeak() ? "forced" : "measured");
    w.Key("memoryMB");
    w.Int(engine::Platform::SystemMemoryMB());
    Text(w, "graphicsDevice", engine::Platform::GraphicsDeviceName());
    w.Key("lowDepthBuffer");
    w.Bool(game::Device::IsLowDepthBuffer());
    w.EndObject();
}

// Every text on screen as a player reads it, once each, in order.
std::set<std::string> ShownTexts(engine::World& world) {
    std::set<std::string> shown;
    for (engine::Text* text : world.FindObjectsOfType<engine::Text>())
        if (text->IsEnabled())
            if (std::string visible = text->VisibleText(); !visible.empty()) shown.insert(visible);
    return shown;
}

void Client(Writer& w, const MatchSummaryClient& client) {
    engine::World::Scope scope(*client.world);
    game::GameController* match = game::GameController::instance;
    game::IMatchCharacter* ours = match ? match->OurPlayer.Get() : nullptr;
    engine::NetworkService* net = engine::NetworkService::Of(*client.world);

    w.StartObject();
    Text(w, "name", ours ? ours->PlayerName() : client.storedName);
    Text(w, "scene", client.world->Scenes().ActiveSceneName());
    Text(w, "screen", ShownScreen());
    Text(w, "language", game::LanguageCode(game::LocalizatioManager::CurrentLanguage()));
    ConfigInForce(w);
    AdsSeen(w);
    DeviceProfile(w);
    w.Key("shownTexts");
    w.StartArray();
    for (const std::string& shown : ShownTexts(*client.world)) w.String(shown.c_str());
    w.EndArray();
    w.Key("viewId");
    w.Int(ours ? ViewIdOf(*ours) : 0);
    Text(w, "team", engine::EnumName(ours ? ours->Team() : game::TeamID::None));
    w.Key("isMaster");
    w.Bool(net && net->IsMasterClient());
    w.Key("isJoinedRoom");
    w.Bool(match && match->isJoinedRoom);
    w.Key("gameStartTime");
    w.Double(match ? match->gameStartTime : 0);
    w.Key("matchIndex");
    w.Int(match ? match->matchIndex : -1);
    w.Key("periodsEnded");
    w.Int(match ? match->periodsEnded : 0);
    w.Key("teamScores");
    w.StartObject();
    w.Key("a");
    w.Int(match ? match->teamScores.TeamAScore : 0);
    w.Key("b");
    w.Int(match ? match->teamScores.TeamBScore : 0);
    w.EndObject();
    w.Key("hp");
    w.Double(ours ? ours->HP() : 0);
    w.Key("frags");
    w.Int(ours ? ours->Frags() : 0);
    engine::Vec3 position;
    if (ours && ours->View()) position = ours->View()->GetTransform().Position();
    game::WriteVector(w, "position", position);
    w.Key("distanceMoved");
    w.Double(client.distanceMoved);
    Weapon(w, ours);
    // Rounds in the magazine of the weapon in hand; 0 without one.
    game::PlayerWeaponManager* weapons = WeaponsOf(ours);
    game::BaseWeaponScript* gun = weapons ? weapons->CurrentWeapon.Get() : nullptr;
    w.Key("ammo");
    w.Int(gun ? std::max(0, gun->ammo) : 0);
    Counts(w, client.counts);
    w.Key("otherPlayers");
    w.StartArray();
    if (match) {
        for (const auto& other : match->OtherPlayers)
            if (const game::IMatchCharacter* c = other.Get()) Character(w, *c);
    }
    w.EndArray();
    w.EndObject();
}

}  // namespace

bool WriteMatchSummary(const std::string& path, const std::string& map, const std::string& mode,
                       double seconds, const std::vector<MatchSummaryClient>& clients,
                       const std::vector<game::ProbeSnapshot>& probes, std::string& error) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    Text(w, "map", map);
    Text(w, "mode", mode);
    w.Key("seconds");
    w.Double(seconds);
    w.Key("clients");
    w.StartArray();
    for (const MatchSummaryClient& client : clients) Client(w, client);
    w.EndArray();
    w.Key("probes");
    w.StartArray();
    for (const game::ProbeSnapshot& probe : probes) game::WriteProbe(w, probe);
    w.EndArray();
    w.EndObject();

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << buffer.GetString() << '\n';
    out.close();
    if (!out) {
        error = "cannot write the summary to " + path;
        return false;
    }
    return true;
}
