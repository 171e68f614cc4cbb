/*
 * Builds one JSON document in memory from the live state of each client's world, then writes it to
 * disk. WriteMatchSummary passes each client to Client, which opens a World::Scope on that
 * client's world before it reads anything, since helpers such as Bots go on to ask
 * World::Current(). The helpers share one Writer, and most add their keys to whichever object is
 * open at the time, so the order of calls is the order of keys in the output. A client with no
 * match or character still gets its entry, filled with zeros and empty strings.
 */
#include "MatchSummary.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "ai/BotController.h"
#include "ai/InvZombie.h"
#include "ai/ZombieManager.h"
#include "character/CharacterMotor.h"
#include "character/IVehicle.h"
#include "core/DataModel.h"
#include "core/Device.h"
#include "core/InventoryObject.h"
#include "core/LocalizatioManager.h"
#include "core/MatchReward.h"
#include "core/ShopItem.h"
#include "core/Skin.h"
#include "core/StorageController.h"
#include "core/StorageKeys.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "match/IAdsController.h"
#include "match/RoomProperties.h"
#include "menu/AdsController.h"
#include "menu/LocalStore.h"
#include "menu/NetworkManager.h"
#include "menu/NewVersionChecker.h"
#include "menu/PlayerClothingManager.h"
#include "menu/ScreenManager.h"
#include "menu/ShopCatalogue.h"
#include "network/ChatController.h"
#include "network/KickOutWindow.h"
#include "network/ShownTables.h"
#include "sandbox/GameSavingManager.h"
#include "sandbox/PauseWindow.h"
#include "sandbox/PlayerInventaryManager.h"
#include "sim/VehicleReport.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Passes the length along with the characters, so a value with an embedded NUL is written whole
// instead of being cut there.
void Text(Writer& w, const char* key, const std::string& value) {
    w.Key(key);
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// A character without a network view gives 0, the same number the summary uses for "nobody" in
// heldBy and target.
int ViewIdOf(const game::IMatchCharacter& c) {
    engine::NetworkView* view = c.View();
    return view ? view->ViewId() : 0;
}

// A client without a character arrives here with a null c, which is handed to Of as it is; the
// check is on the motor that comes back. The const_cast serves only to make that call, and the
// callers here only read from the result.
game::PlayerWeaponManager* WeaponsOf(const game::IMatchCharacter* c) {
    game::CharacterMotor* motor = game::CharacterMotor::Of(const_cast<game::IMatchCharacter*>(c));
    return motor ? motor->playerWeaponManager.Get() : nullptr;
}

// The shop id of the weapon this client shows in the character's hands; "" for none.
void Weapon(Writer& w, const game::IMatchCharacter* c) {
    game::PlayerWeaponManager* weapons = WeaponsOf(c);
    Text(w, "weapon", weapons ? weapons->currentGuId() : std::string());
}

// Gives "" both for a reference that points at nothing and for a piece that exists but is not
// active in the hierarchy, so the output does not tell the two apart.
std::string ShownId(const engine::Ref<engine::Entity>& piece) {
    engine::Entity* e = piece.Get();
    return e && e->ActiveInHierarchy() ? game::ShopIdOf(e) : std::string();
}

// The clothes this client shows on the character: the shop id of each piece in sight, "" for
// one that is not worn or is hidden (inside a vehicle, dead, a skin that wears none).
void Look(Writer& w, const game::IMatchCharacter* c) {
    game::CharacterMotor* motor = game::CharacterMotor::Of(const_cast<game::IMatchCharacter*>(c));
    game::PlayerClothingManager* clothes = motor ? motor->playerClothingManager.Get() : nullptr;
    w.Key("look");
    w.StartObject();
    const game::Skin* skin = clothes ? clothes->currentSkin.Get() : nullptr;
    // The skin is reported only while the body that carries it is active: a skin can still be
    // current while the body is hidden, and then "skin" is "".
    bool bodyShown = clothes && clothes->skinBody && clothes->skinBody->ActiveInHierarchy();
    Text(w, "skin", skin && bodyShown ? game::ShopIdOf(&skin->GetEntity()) : std::string());
    Text(w, "hat", clothes ? ShownId(clothes->Hat) : std::string());
    // The left shoe stands for the pair; the right one is not looked at.
    Text(w, "shoes", clothes ? ShownId(clothes->ShoesLeft) : std::string());
    Text(w, "eyes", clothes ? ShownId(clothes->Eyes) : std::string());
    Text(w, "smile", clothes ? ShownId(clothes->Smile) : std::string());
    w.EndObject();
}

// The player's coins, experience, what they own and what they have chosen to wear and carry.
void Economy(Writer& w, const game::IMatchCharacter* ours) {
    w.Key("coins");
    w.Int(game::LocalStore::currencyBalance());
    w.Key("experience");
    w.Int(game::DataModel::PlayerExp());
    w.Key("level");
    w.Int(game::DataModel::PlayerLevelIndex());
    w.Key("owned");
    w.StartArray();
    // The weapon manager may be null here, when the client has no character in a match.
    for (const std::string& id : game::ShopCatalogue::OwnedShopIds(WeaponsOf(ours)))
        w.String(id.c_str(), static_cast<rapidjson::SizeType>(id.size()));
    w.EndArray();
    game::StorageController* storage = game::StorageController::instance;
    // Takes a pointer to a getter so that the check for a missing StorageController sits in one
    // place. A getter has to be const, take no arguments and return a std::string to fit; without
    // a controller every slot read this way is "".
    auto stored = [storage](std::string (game::StorageController::*read)() const) {
        return storage ? (storage->*read)() : std::string();
    };
    game::CharacterMotor* motor =
        game::CharacterMotor::Of(const_cast<game::IMatchCharacter*>(ours));
    game::IVehicle* car = motor ? motor->myCar.Get() : nullptr;
    w.Key("equipped");
    w.StartObject();
    Text(w, "skin", stored(&game::StorageController::SelectedSkin));
    Text(w, "hat", stored(&game::StorageController::SelectedHat));
    Text(w, "shoes", stored(&game::StorageController::SelectedShoes));
    Text(w, "eyes", stored(&game::StorageController::SelectedEyes));
    Text(w, "smile", stored(&game::StorageController::SelectedSmile));
    // The gun the player enters a match with, and the one in the character's hands now.
    Text(w, "gun", stored(&game::StorageController::SelectedGun));
    game::PlayerWeaponManager* weapons = WeaponsOf(ours);
    Text(w, "inHand", weapons ? weapons->currentGuId() : std::string());
    // The vehicle and the bodyguard come from the live character, unlike the clothes and "gun"
    // above, which come from storage. A client without a character therefore has "" for both, even
    // when its stored choices are filled in.
    Text(w, "vehicle", car ? game::ShopIdOf(&car->VehicleTransform().GetEntity()) : std::string());
    engine::Entity* guard = motor ? motor->MyBodyguard() : nullptr;
    Text(w, "bodyguard", guard ? game::ShopIdOf(guard) : std::string());
    w.EndObject();
}

// One entry of "otherPlayers". It opens and closes its own object, unlike Weapon and Look, which
// write into the one already open. Where its keys match those in Client, they come from the same
// calls, so what one client shows of a player can be set against what that player's own client
// reports.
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
    Look(w, &c);
    // Where this client shows the other player.
    engine::Vec3 position;
    // Without a view the position keeps its default-constructed value, and the key is still
    // written.
    if (engine::NetworkView* view = c.View()) position = view->GetTransform().Position();
    game::WriteVector(w, "position", position);
    w.EndObject();
}

// Copies totals that were gathered during the run and handed over with the client; nothing here is
// read from the world. The keys go straight into the client's object, not into one of their own,
// so a new key must not clash with those written by Client or its other helpers.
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
    w.Key("vehicleSeconds");
    w.Double(counts.vehicleSeconds);
    w.Key("vehiclesEntered");
    w.Int(counts.vehiclesEntered);
    w.Key("runOverKills");
    w.Int(counts.runOverKills);
}

// The seat of the client's own character, and every vehicle as this client shows it.
void Vehicles(Writer& w, game::IMatchCharacter* ours, engine::World& world) {
    game::CharacterMotor* motor = game::CharacterMotor::Of(ours);
    // Without a motor WriteSeat is still called, with an empty optional, so handling the case of
    // no seat is left to that function.
    game::WriteSeat(w, motor ? game::SeatOf(*motor) : std::nullopt);
    w.Key("vehicles");
    w.StartArray();
    for (const game::VehicleSnapshot& v : game::VehiclesShown(world)) game::WriteVehicle(w, v);
    w.EndArray();
}

// Every computer-controlled character this client shows, and its zombie counts and scores.
void Bots(Writer& w, const game::IMatchCharacter* ours) {
    // The current world is dereferenced unchecked, so this must run inside the scope that Client
    // holds.
    engine::World& world = *engine::World::Current();
    w.Key("zombies");
    w.StartObject();
    w.Key("alive");
    w.Int(game::ZombieManager::AliveZombiesCount(world));
    w.Key("killed");
    w.Int(*game::InvZombie::killed);
    w.EndObject();
    game::CharacterMotor* motor =
        game::CharacterMotor::Of(const_cast<game::IMatchCharacter*>(ours));
    // The running score lives on the character and the best one in storage. A client whose
    // character is gone can thus report 0 here beside a best score above 0.
    w.Key("survivalScore");
    w.Double(motor ? motor->survivalScore : 0);
    game::StorageController* storage = game::StorageController::instance;
    w.Key("bestSurvivalScore");
    w.Int(storage ? storage->survivalScore() : 0);
    w.Key("bots");
    w.StartArray();
    for (game::BotController* bot : world.FindObjectsOfType<game::BotController>()) {
        // A bot whose destruction has been requested can still turn up in the search; skipping it
        // keeps the list to those that are staying.
        if (bot->GetEntity().IsDestroyRequested()) continue;
        engine::NetworkView* view = bot->GetEntity().GetComponent<engine::NetworkView>();
        game::CharacterMotor* target = bot->targetPlayer.Get();
        w.StartObject();
        w.Key("viewId");
        w.Int(view ? view->ViewId() : 0);
        // The run-time type decides: an InvZombie, or anything derived from it, is a "zombie", and
        // every other BotController is a "bot".
        Text(w, "kind", dynamic_cast<game::InvZombie*>(bot) ? "zombie" : "bot");
        w.Key("owner");
        w.Int(view ? view->Owner() : 0);
        w.Key("target");
        w.Int(target ? target->ViewId() : 0);
        w.Key("hp");
        w.Double(bot->hp);
        game::WriteVector(w, "position", bot->GetTransform().Position());
        w.EndObject();
    }
    w.EndArray();
}

// The screen or panel in front: a menu screen (or the panel open over it), the map's pause
// window, or the map's game window.
std::string ShownScreen() {
    // The order of the tests is the order of priority. With a pause window active during a match,
    // GameController::instance may be set as well, yet the answer is "PauseWindow". A pause window
    // that exists but is inactive falls through to the last line, which gives "" when there is no
    // game controller either.
    if (game::ScreenManager* menu = game::ScreenManager::instance) return menu->ShownName();
    if (game::PauseWindow* pause = game::PauseWindow::instance;
        pause && pause->GetEntity().ActiveInHierarchy())
        return "PauseWindow";
    return game::GameController::instance ? "GameWindow" : "";
}

// Every end table this client showed, in order, with what it paid.
void Tables(Writer& w) {
    w.Key("tables");
    w.StartArray();
    for (const game::ShownTable& table : *game::ShownTables::log) {
        w.StartObject();
        Text(w, "mode", engine::EnumName(table.mode));
        w.Key("rows");
        w.StartArray();
        for (const game::ShownTableRow& row : table.rows) {
            w.StartObject();
            Text(w, "name", row.name);
            Text(w, "team", engine::EnumName(row.team));
            w.Key("frags");
            w.Int(row.frags);
            w.Key("reward");
            w.Int(row.reward);
            w.Key("isMine");
            w.Bool(row.isMine);
            w.EndObject();
        }
        w.EndArray();
        // Only team fights have this key, so a reader must allow for its absence in other modes. A
        // team fight whose winner is TeamID::None is written as "draw" instead of the enum's own
        // name.
        if (table.mode == game::GameMode::TeamFight)
            Text(w, "winner",
                 table.winner == game::TeamID::None ? std::string("draw")
                                                    : engine::EnumName(table.winner));
        w.Key("place");
        w.Int(table.place);
        w.Key("coins");
        w.Int(table.coins);
        w.Key("experience");
        w.Int(table.experience);
        w.EndObject();
    }
    w.EndArray();
}

// The starting balances were taken when the client came up and pair with "coins" and "experience"
// from Economy. With coinsAtStart at 100 and coins at 130, the client ended the run 30 coins up,
// net of anything spent.
void Rewards(Writer& w, const MatchSummaryClient& client, engine::World& world) {
    w.Key("coinsAtStart");
    w.Int(client.coinsAtStart);
    w.Key("experienceAtStart");
    w.Int(client.experienceAtStart);
    w.Key("wins");
    // Wins are read from the client's key-value store, not from the match, so they are available
    // even when no match is loaded.
    w.Int(world.Store().GetInt(game::StorageKeys::MultiplayerScore));
    w.Key("chat");
    w.StartArray();
    for (const game::ShownChatLine& line : *game::ChatController::ShownLines) {
        w.StartObject();
        w.Key("time");
        w.Double(line.time);
        Text(w, "text", line.text);
        w.EndObject();
    }
    w.EndArray();
    w.Key("kicked");
    w.Bool(*game::KickOutWindow::wasKicked);
}

// The room the client is in, as the room service names it, with the map and mode its creator
// chose and the last round trip to the service; null outside a room. A menu run's clients each choose their own.
void Room(Writer& w, engine::NetworkService* net) {
    w.Key("room");
    // The key is already written, and JSON needs a value after it, so null has to go out before
    // the early return.
    if (!net || !net->InRoom()) {
        w.Null();
        return;
    }
    const netservice::PropertyMap& properties = net->RoomProperties();
    // Each property is tested before it is cast to its enum. A room that lacks one gives ""
    // instead of the name of whichever value happens to be 0.
    auto map = game::RoomProperties::ReadByte(properties, game::RoomProperties::kMap);
    auto mode = game::RoomProperties::ReadByte(properties, game::RoomProperties::kMode);
    w.StartObject();
    Text(w, "name", net->RoomName());
    Text(w, "map", map ? engine::EnumName(static_cast<game::MapID>(*map)) : std::string());
    Text(w, "mode", mode ? engine::EnumName(static_cast<game::GameMode>(*mode)) : std::string());
    w.Key("pingMs");
    w.Int(net->Ping());
    w.EndObject();
}

// Every inventory object this client shows, with whoever holds it (a character's view id; 0 for
// nobody), and the titles of the saved worlds in its store.
void Sandbox(Writer& w, engine::World& world) {
    // Collected once, ahead of the loop, because every object is compared with every one of these
    // managers.
    std::vector<game::PlayerInventaryManager*> hands =
        world.FindObjectsOfType<game::PlayerInventaryManager>();
    w.Key("sandboxObjects");
    w.StartArray();
    for (game::InventoryObject* o : world.FindObjectsOfType<game::InventoryObject>()) {
        w.StartObject();
        w.Key("viewId");
        w.Int(o->ViewId());
        w.Key("itemId");
        w.Int(o->id);
        w.Key("categoryId");
        w.Int(o->categoryId);
        Text(w, "category", engine::EnumName(o->category));
        Text(w, "template", o->prefabName());
        engine::NetworkView* view = o->networkView.Get();
        w.Key("owner");
        w.Int(view ? view->Owner() : 0);
        int heldBy = 0;
        // An object counts as held only when a manager has it as its current item and the object
        // itself says it is selected; an item that is current but not selected stays at 0. Should
        // several managers match, the last one found is reported.
        for (game::PlayerInventaryManager* h : hands)
            if (h->currentItemObject.Get() == o && o->isSelected()) heldBy = h->ViewId();
        w.Key("heldBy");
        w.Int(heldBy);
        game::WriteVector(w, "position", o->GetTransform().Position());
        game::WriteVector(w, "rotation", o->GetTransform().EulerAngles());
        w.EndObject();
    }
    w.EndArray();
    w.Key("saves");
    w.StartArray();
    for (const std::string& title : game::GameSavingManager::GetSavedGamesList())
        w.String(title.c_str(), static_cast<rapidjson::SizeType>(title.size()));
    w.EndArray();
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
    // A world without a NewVersionChecker reports false, just like one whose update panel is not
    // shown.
    w.Key("updateOffered");
    w.Bool(checker && checker->UpdatePanelShown());
    w.EndObject();
}

// Per kind of video: how many were asked for and shown, and how they ended.
void AdsSeen(Writer& w) {
    const game::AdsController::State& ads = *game::AdsController::state;
    w.Key("ads");
    w.StartObject();
    // Both lists are fixed, so every counter appears even before any video was asked for: an empty
    // state gives five zeros under each kind. A kind or outcome that is counted elsewhere under
    // another name stays out of the summary until it is added here.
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
    // This label tells how the profile was arrived at, while "weak" above is the resulting answer;
    // the two are asked for separately.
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
    // The set both removes repeats and sorts by byte value, so the list does not depend on the
    // order in which the search finds the texts. Two labels reading "OK" give one entry. Disabled
    // texts and those with nothing visible are left out.
    std::set<std::string> shown;
    for (engine::Text* text : world.FindObjectsOfType<engine::Text>())
        if (text->IsEnabled())
            if (std::string visible = text->VisibleText(); !visible.empty()) shown.insert(visible);
    return shown;
}

// Writes one client's whole entry. client.world must point to a live world, although the struct
// defaults it to null, because it is dereferenced at once.
void Client(Writer& w, const MatchSummaryClient& client) {
    // Has to come before the first read of an instance, and it lasts until the function returns,
    // so every helper called below runs with this client's world in scope.
    engine::World::Scope scope(*client.world);
    game::GameController* match = game::GameController::instance;
    // Null without a match, and also while a match has no character for this client yet. The two
    // cases are kept apart below: match fields test match, character fields test ours.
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
    Room(w, net);
    w.Key("gameStartTime");
    w.Double(match ? match->gameStartTime : 0);
    // Falls back to -1, not 0, so a client without a match cannot be mistaken for one at index 0.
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
    // The view is checked apart from the character, since a character can be there without one;
    // the position then stays at its default.
    if (ours && ours->View()) position = ours->View()->GetTransform().Position();
    game::WriteVector(w, "position", position);
    w.Key("distanceMoved");
    w.Double(client.distanceMoved);
    Weapon(w, ours);
    // Rounds in the magazine of the weapon in hand; 0 without one.
    game::PlayerWeaponManager* weapons = WeaponsOf(ours);
    game::BaseWeaponScript* gun = weapons ? weapons->CurrentWeapon.Get() : nullptr;
    w.Key("ammo");
    // A negative count is raised to 0: ammo of -1 is written as 0, ammo of 7 as 7.
    w.Int(gun ? std::max(0, gun->ammo) : 0);
    Counts(w, client.counts);
    Vehicles(w, ours, *client.world);
    Economy(w, ours);
    Tables(w);
    Rewards(w, client, *client.world);
    Bots(w, ours);
    w.Key("otherPlayers");
    w.StartArray();
    if (match) {
        // An entry whose reference no longer leads to a character is skipped, so the array can be
        // shorter than OtherPlayers.
        for (const auto& other : match->OtherPlayers)
            if (const game::IMatchCharacter* c = other.Get()) Character(w, *c);
    }
    w.EndArray();
    Sandbox(w, *client.world);
    w.EndObject();
}

}  // namespace

// The worlds behind the clients must still be alive when this is called, since they are read here
// and not beforehand; the probes are snapshots already taken. The error text is set only on
// failure.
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

    // The document is complete before the file is opened. Opening replaces whatever was at the
    // path, and binary mode keeps the final newline a single byte on Windows too. Missing
    // directories are not created, so the open then fails.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << buffer.GetString() << '\n';
    out.close();
    // One test covers the open, the write and the close, because a failure in any of them stays
    // recorded in the stream. It has to follow close(), which flushes what is still buffered and
    // can itself fail on a full disk.
    if (!out) {
        error = "cannot write the summary to " + path;
        return false;
    }
    return true;
}
