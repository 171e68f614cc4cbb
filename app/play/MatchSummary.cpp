#include "MatchSummary.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "character/CharacterMotor.h"
#include "match/GameController.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void Key(Writer& w, const char* key) {
    w.Key(key);
}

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
    Key(w, "viewId");
    w.Int(ViewIdOf(c));
    Text(w, "team", engine::EnumName(c.Team()));
    Key(w, "hp");
    w.Double(c.HP());
    Key(w, "frags");
    w.Int(c.Frags());
    Weapon(w, &c);
    // Where this client shows the other player.
    engine::Vec3 position;
    if (engine::NetworkView* view = c.View()) position = view->GetTransform().Position();
    game::WriteVector(w, "position", position);
    w.EndObject();
}

void Counts(Writer& w, const game::PlayCounts& counts) {
    Key(w, "jumps");
    w.Int(counts.jumps);
    Key(w, "jetpackSeconds");
    w.Double(counts.jetpackSeconds);
    Key(w, "shotsFired");
    w.Int(counts.shotsFired);
    Key(w, "deaths");
    w.Int(counts.deaths);
    Key(w, "respawns");
    w.Int(counts.respawns);
    Key(w, "damageDealt");
    w.Double(counts.damageDealt);
    Key(w, "damageTaken");
    w.Double(counts.damageTaken);
    Key(w, "killedBy");
    w.StartArray();
    for (const std::string& killer : counts.killedBy)
        w.String(killer.c_str(), static_cast<rapidjson::SizeType>(killer.size()));
    w.EndArray();
}

void Client(Writer& w, const MatchSummaryClient& client) {
    engine::World::Scope scope(*client.world);
    game::GameController* match = game::GameController::instance;
    game::IMatchCharacter* ours = match ? match->OurPlayer.Get() : nullptr;
    engine::NetworkService* net = engine::NetworkService::Of(*client.world);

    w.StartObject();
    Text(w, "name", ours ? ours->PlayerName() : client.storedName);
    Key(w, "viewId");
    w.Int(ours ? ViewIdOf(*ours) : 0);
    Text(w, "team", engine::EnumName(ours ? ours->Team() : game::TeamID::None));
    Key(w, "isMaster");
    w.Bool(net && net->IsMasterClient());
    Key(w, "isJoinedRoom");
    w.Bool(match && match->isJoinedRoom);
    Key(w, "gameStartTime");
    w.Double(match ? match->gameStartTime : 0);
    Key(w, "matchIndex");
    w.Int(match ? match->matchIndex : -1);
    Key(w, "periodsEnded");
    w.Int(match ? match->periodsEnded : 0);
    Key(w, "teamScores");
    w.StartObject();
    Key(w, "a");
    w.Int(match ? match->teamScores.TeamAScore : 0);
    Key(w, "b");
    w.Int(match ? match->teamScores.TeamBScore : 0);
    w.EndObject();
    Key(w, "hp");
    w.Double(ours ? ours->HP() : 0);
    Key(w, "frags");
    w.Int(ours ? ours->Frags() : 0);
    engine::Vec3 position;
    if (ours && ours->View()) position = ours->View()->GetTransform().Position();
    game::WriteVector(w, "position", position);
    Key(w, "distanceMoved");
    w.Double(client.distanceMoved);
    Weapon(w, ours);
    // Rounds in the magazine of the weapon in hand; 0 without one.
    game::PlayerWeaponManager* weapons = WeaponsOf(ours);
    game::BaseWeaponScript* gun = weapons ? weapons->CurrentWeapon.Get() : nullptr;
    Key(w, "ammo");
    w.Int(gun ? std::max(0, gun->ammo) : 0);
    Counts(w, client.counts);
    Key(w, "otherPlayers");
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
    Key(w, "seconds");
    w.Double(seconds);
    Key(w, "clients");
    w.StartArray();
    for (const MatchSummaryClient& client : clients) Client(w, client);
    w.EndArray();
    Key(w, "probes");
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
