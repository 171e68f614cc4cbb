#pragma once
// What each client of a match run saw at its end, written as one JSON document.
#include <string>
#include <vector>

#include "sim/CharacterProbe.h"
#include "sim/PlayStats.h"

namespace engine {
class World;
}

struct MatchSummaryClient {
    engine::World* world = nullptr;
    std::string storedName;  // the name the client plays under before its character exists
    double distanceMoved = 0;
    game::PlayCounts counts;  // what its own character did
    int coinsAtStart = 0;     // balances when the client came up
    int experienceAtStart = 0;
};

// {"map", "mode", "seconds", "clients": [...], "probes": [...]}; false (and why) when the file
// cannot be written.
bool WriteMatchSummary(const std::string& path, const std::string& map, const std::string& mode,
                       double seconds, const std::vector<MatchSummaryClient>& clients,
                       const std::vector<game::ProbeSnapshot>& probes, std::string& error);
