/*
 * Registers the match options with CLI11, then checks and completes what was parsed.
 * AddMatchOptions binds each option to a MatchOptions, CheckMatchOptions rejects combinations that
 * cannot run, and LoadMatchSave and LoadMatchScript fill in what has to be read from disk. The
 * last three share one convention: nothing means carry on, a number is the exit status to leave
 * with. LoadMatchSave has to follow the check, because it sets the mode and map that the check
 * refuses beside --load-save.
 */
#include "MatchOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>

#include "core/CatalogueEnums.h"
#include "core/GameEnums.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "network/RoomServerAddress.h"
#include "sandbox/GameSavingManager.h"
#include "sandbox/SavedGameFiles.h"

namespace {

// Joins the value names in the enum's own order, with ", " between them. The help text and the
// refusals both use it, so the two lists cannot drift apart.
template <class E>
std::string NamesOf() {
    std::string names;
    for (E value : engine::EnumInfo<E>::Values()) {
        if (!names.empty()) names += ", ";
        names += engine::EnumName(value);
    }
    return names;
}

// Returns the status as an optional so that a check can print its reason and leave in one return
// statement.
std::optional<int> Refuse(const std::string& why) {
    std::fprintf(stderr, "toy-rumble: %s\n", why.c_str());
    return 2;
}

// An empty address passes, since --server is optional. The parsed host and port are dropped here;
// MatchRun parses the same text again for each client and relies on this check having passed.
std::optional<int> CheckServerAddress(const MatchOptions& options) {
    std::string host;
    unsigned short port = 0;
    if (!options.server.empty() && !ParseServerAddress(options.server, host, port))
        return Refuse("--server takes HOST:PORT with a port from 1 to 65535, not '" +
                      options.server + "'");
    return std::nullopt;
}

}  // namespace

// The options are bound by reference, so `options` must outlive the parsing of `app`.
void AddMatchOptions(CLI::App& app, MatchOptions& options) {
    // The seed is optional: the option alone plays from seed 1.
    app.add_option_function<std::vector<std::uint64_t>>(
           "--autopilot",
           [&options](const std::vector<std::uint64_t>& seed) {
               options.autopilot = seed.empty() ? 1 : seed.front();
           },
           "Every client's character plays itself: wanders, fights, jumps and flies (from SEED, "
           "default 1), and lets go of the controls for the last 3 s of --seconds")
        ->type_name("[SEED]")
        ->expected(0, 1);
    // The 3 in the help text is written by hand and has to follow the default of handsOff. With
    // --seconds 20 and the default, MatchRun releases the controls from 17 s on.
    app.add_option("--hands-off", options.handsOff,
                   "Seconds before the end of --seconds at which the autopilots let go (3)")
        ->type_name("S")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--script", options.script,
                   "Play the timed input events of this file and add its probes to the summary")
        ->type_name("FILE.json");
    app.add_option("--mode", options.mode,
                   "Play a match in this mode (" + NamesOf<game::GameMode>() + ")")
        ->type_name("MODE");
    app.add_option("--map", options.map, "Play a match on this map")->type_name("MAPID");
    app.add_option("--seconds", options.seconds, "Play this many seconds of game time, then exit")
        ->type_name("S")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--clients", options.clients,
                   "Run N clients in this process on an in-process room server")
        ->type_name("N")
        ->check(CLI::Range(1, MatchOptions::kMaxClients));
    app.add_option("--server", options.server, "Join or create a room on this room server")
        ->type_name("HOST:PORT");
    app.add_option("--name", options.name,
                   "Play under this name (NAME1, NAME2, ... with --clients)")
        ->type_name("NAME");
    app.add_option("--team", options.team, "The side to play for in TeamFight")
        ->type_name("A|B")
        ->check(CLI::IsMember({"A", "B"}));
    app.add_option("--max-players", options.maxPlayers,
                   "The player limit of the room the match joins or creates (default 8, the "
                   "menus' own)")
        ->type_name("N")
        ->check(CLI::Range(1, MatchOptions::kMaxClients));
    // The range is only the outer limit; CheckMatchOptions compares the number with --clients once
    // both are known.
    app.add_option("--watch", options.watch, "The window shows this client of --clients (1 first)")
        ->type_name("N")
        ->check(CLI::Range(1, MatchOptions::kMaxClients));
    app.add_option("--summary", options.summary,
                   "Write what every client saw to this JSON file at exit")
        ->type_name("FILE.json");
    app.add_option("--load-save", options.loadSave,
                   "Start a Sandbox room from this saved world of the player's store, on its map")
        ->type_name("TITLE");
}

// Sorts the run into one of three kinds, a menu run, a saved world or a named match, and applies
// the rules of that kind. The first broken rule is the only one reported.
std::optional<int> CheckMatchOptions(const MatchOptions& options) {
    // Without --clients there is one client, so --watch 1 passes and --watch 2 is refused.
    if (options.watch && *options.watch > options.clients.value_or(1))
        return Refuse("--watch names a client beyond --clients");
    if (!options.Active()) {
        // The menu chooses the mode, the map and the team; the autopilot plays a match only.
        if (!options.team.empty() || options.autopilot || options.maxPlayers)
            return Refuse("--team, --autopilot and --max-players need --mode MODE and --map MAPID");
        if (options.clients && !options.server.empty())
            return Refuse("--clients runs its own in-process server; leave out --server");
        return CheckServerAddress(options);
    }
    // Must come before the --mode and --map test below, which would refuse the empty pair that a
    // saved world starts with.
    if (!options.loadSave.empty()) {
        if (!options.mode.empty() || !options.map.empty())
            return Refuse("--load-save plays the save's own map in Sandbox; leave out --mode and --map");
        if (options.clients && !options.server.empty())
            return Refuse("--clients runs its own in-process server; leave out --server");
        return CheckServerAddress(options);
    }
    // At least one of the two is set by now, so this catches one given without the other.
    if (options.mode.empty() || options.map.empty()) return Refuse("--mode and --map go together");
    // MatchRun::Setup dereferences the parsed mode and map without testing them, so both names
    // have to be proved here.
    if (!engine::ParseEnum<game::GameMode>(options.mode))
        return Refuse("unknown mode '" + options.mode + "'; the modes are " +
                      NamesOf<game::GameMode>());
    if (!engine::ParseEnum<game::MapID>(options.map))
        return Refuse("unknown map '" + options.map + "'; the maps are " + NamesOf<game::MapID>());
    if (options.clients && !options.server.empty())
        return Refuse("--clients runs its own in-process server; leave out --server");
    // --clients 4 with --max-players 3 is refused, while 4 and 4 passes.
    if (options.maxPlayers && *options.maxPlayers < options.clients.value_or(1))
        return Refuse("--max-players leaves no room for every one of --clients");
    return CheckServerAddress(options);
}

// Opens a temporary world on the player's store just to read the save; it is gone again when the
// function returns, before the run creates its clients. The options change only on success.
std::optional<int> LoadMatchSave(MatchOptions& options, const std::string& dataDir,
                                 const std::string& contentDir) {
    if (options.loadSave.empty()) return std::nullopt;
    engine::WorldOptions worldOptions;
    worldOptions.contentDir = contentDir;
    // The same path MakeClient builds for the first client, so the save is looked up in the store
    // that client will play from.
    worldOptions.storePath = (dataDir.empty() ? engine::DefaultDataDirectory() : dataDir) + "/prefs.sqlite";
    engine::World world(worldOptions);
    // The saving manager's calls take no world, so this one has to be in scope while they run.
    engine::World::Scope scope(world);
    // Looking the title up first gives a missing save a different message from one that exists but
    // cannot be read.
    auto titles = game::GameSavingManager::GetSavedGamesList();
    if (std::find(titles.begin(), titles.end(), options.loadSave) == titles.end())
        return Refuse("--load-save: there is no saved game \"" + options.loadSave + "\"");
    std::string error;
    auto info = game::GameSavingManager::GetSavedGame(options.loadSave, &error);
    if (!info) return Refuse("--load-save: the saved game \"" + options.loadSave + "\" cannot be read: " + error);
    auto map = game::SavedGameFiles::MapOf(info->sceneName);
    if (!map)
        return Refuse("--load-save: the saved game \"" + options.loadSave + "\" is of the map \"" +
                      info->sceneName + "\", which the game does not have");
    // Stored as names, the form --mode and --map arrive in, so Setup parses them back like typed
    // ones.
    options.map = engine::EnumName(*map);
    options.mode = engine::EnumName(game::GameMode::Sandbox);
    options.savedGame = std::move(info);
    return std::nullopt;
}

// Without --script the scenario keeps no events, and MatchRun then adds no ScriptedPlayer.
std::optional<int> LoadMatchScript(MatchOptions& options) {
    if (options.script.empty()) return std::nullopt;
    std::string error;
    // The client count matches the number Setup creates; DeliverScript and TakeProbes use an
    // event's client as an index into that list.
    if (!game::LoadScenarioScript(options.script, options.clients.value_or(1), options.scenario,
                                  error))
        return Refuse(error);
    return std::nullopt;
}

// Leaves `port` untouched when the text is refused.
bool ParseServerAddress(const std::string& text, std::string& host, unsigned short& port) {
    std::uint16_t parsed = 0;
    if (!game::ParseRoomServerAddress(text, host, parsed)) return false;
    port = parsed;
    return true;
}
