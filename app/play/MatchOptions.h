#pragma once
// The game binary's match options: play one map in one mode, offline, on a room server, or as
// several clients of an in-process server, and write a summary of what every client saw.
#include <cstdint>
#include <optional>
#include <string>

#include "core/SavedGameInfo.h"
#include "sim/ScenarioScript.h"

namespace CLI {
class App;
}

struct MatchOptions {
    std::string mode;               // a game mode name
    std::string map;                // a map name
    std::optional<double> seconds;  // game time to play, then exit
    std::optional<int> clients;     // worlds in this process on an in-process server
    std::string server;             // HOST:PORT of a room server
    std::string name;               // the player's name (NAME1, NAME2, ... for several clients)
    std::string team;               // "A" or "B" in TeamFight; empty: alternate
    // --max-players N: the player limit of the room the match joins or creates; without it the
    // menus' default (with --clients, at least room for them all).
    std::optional<int> maxPlayers;
    std::string summary;            // FILE.json written at exit
    std::optional<int> watch;       // the client the window shows (1 for the first)
    // --autopilot [SEED]: every client's character plays itself, from this seed.
    std::optional<std::uint64_t> autopilot;
    // --hands-off S: how long before the end of a --seconds run the autopilots let go of every
    // control, so that every copy has caught up with its owner when the summary is written.
    double handsOff = 3;
    std::string script;              // --script FILE.json: timed input events and probes
    // --load-save TITLE: a room started from this saved sandbox world of the player's store,
    // whose map it plays in Sandbox; read once the options are parsed.
    std::string loadSave;
    std::optional<game::SavedGameInfo> savedGame;
    game::ScenarioScript scenario;   // the script, once read

    static constexpr int kMaxClients = 10;  // a room holds 1 to 10 players

    bool Active() const { return !mode.empty() || !map.empty() || !loadSave.empty(); }
    // A run without --mode and --map that starts every client at its own main menu, where the
    // script plays on by clicks.
    bool MenuRun() const {
        return !Active() && (seconds || clients || !server.empty() || !name.empty() ||
                             !summary.empty() || !script.empty());
    }
};

void AddMatchOptions(CLI::App& app, MatchOptions& options);
// After parsing: the exit status to leave with (2, with a line saying why) or nothing.
std::optional<int> CheckMatchOptions(const MatchOptions& options);

// Reads the save of --load-save from the store in `dataDir` and sets the mode and map from it:
// the exit status (2, with a line saying why) when there is no such save or it cannot be played.
std::optional<int> LoadMatchSave(MatchOptions& options, const std::string& dataDir,
                                 const std::string& contentDir);

// Reads --script for the run's clients: the exit status (2, with a line saying why) when the
// script is refused, or nothing.
std::optional<int> LoadMatchScript(MatchOptions& options);

// "host:port" with a port of 1 to 65535; false for anything else.
bool ParseServerAddress(const std::string& text, std::string& host, unsigned short& port);
