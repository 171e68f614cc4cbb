#include "MatchOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>

#include "core/CatalogueEnums.h"
#include "core/GameEnums.h"

namespace {

template <class E>
std::string NamesOf() {
    std::string names;
    for (E value : engine::EnumInfo<E>::Values()) {
        if (!names.empty()) names += ", ";
        names += engine::EnumName(value);
    }
    return names;
}

std::optional<int> Refuse(const std::string& why) {
    std::fprintf(stderr, "toy-rumble: %s\n", why.c_str());
    return 2;
}

}  // namespace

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
    app.add_option("--watch", options.watch, "The window shows this client of --clients (1 first)")
        ->type_name("N")
        ->check(CLI::Range(1, MatchOptions::kMaxClients));
    app.add_option("--summary", options.summary,
                   "Write what every client saw to this JSON file at exit")
        ->type_name("FILE.json");
}

std::optional<int> CheckMatchOptions(const MatchOptions& options) {
    bool extras = options.seconds || options.clients || !options.server.empty() ||
                  !options.name.empty() || !options.team.empty() || !options.summary.empty() ||
                  options.autopilot || !options.script.empty() || options.watch;
    if (!options.Active()) {
        if (extras) return Refuse("the match options need --mode MODE and --map MAPID");
        return std::nullopt;
    }
    if (options.mode.empty() || options.map.empty()) return Refuse("--mode and --map go together");
    if (!engine::ParseEnum<game::GameMode>(options.mode))
        return Refuse("unknown mode '" + options.mode + "'; the modes are " +
                      NamesOf<game::GameMode>());
    if (!engine::ParseEnum<game::MapID>(options.map))
        return Refuse("unknown map '" + options.map + "'; the maps are " + NamesOf<game::MapID>());
    if (options.watch && *options.watch > options.clients.value_or(1))
        return Refuse("--watch names a client beyond --clients");
    if (options.clients && !options.server.empty())
        return Refuse("--clients runs its own in-process server; leave out --server");
    std::string host;
    unsigned short port = 0;
    if (!options.server.empty() && !ParseServerAddress(options.server, host, port))
        return Refuse("--server takes HOST:PORT with a port from 1 to 65535, not '" +
                      options.server + "'");
    return std::nullopt;
}

std::optional<int> LoadMatchScript(MatchOptions& options) {
    if (options.script.empty()) return std::nullopt;
    std::string error;
    if (!game::LoadScenarioScript(options.script, options.clients.value_or(1), options.scenario,
                                  error))
        return Refuse(error);
    return std::nullopt;
}

bool ParseServerAddress(const std::string& text, std::string& host, unsigned short& port) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    unsigned value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || value < 1 || value > 65535) return false;
    host = text.substr(0, colon);
    port = static_cast<unsigned short>(value);
    return true;
}
