#pragma once
// The game's analytics events, each with its named parameters, appended as JSON lines to
// analytics.jsonl beside the player's settings. Lines are written by a thread of their own, so
// a slow or broken disk never holds up a frame; a file that cannot be written loses the events
// with one log line and the game goes on.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/PerWorld.h"

namespace engine {
class World;
}

namespace game {

class AnalyticsWriter;

class AnaliticsManager {
public:
    static void LogGameStartConfigs(const std::string& weaponId, const std::string& skin,
                                    const std::string& hat, const std::string& shoes,
                                    const std::string& eyes, const std::string& smile);
    static void LogBuyGood(const std::string& goodId);
    static void LogCurrencyCount(int Currency);

    // Where the current world's events go: analytics.jsonl in the folder of its settings
    // store; none for a store kept in memory (tests set a file of their own).
    static void SetFile(const std::string& path);
    static std::string File();
    // Waits until every event so far is on disk (or lost), for tests and the end of a run.
    static void Flush();
    // Events sent in this world so far, as written.
    static const std::vector<std::string>& Sent();

private:
    using Param = std::pair<std::string, std::string>;
    // `raw` parameters are written as numbers, the rest as texts.
    static void Send(const std::string& event, const std::vector<Param>& texts,
                     const std::vector<std::pair<std::string, int>>& numbers);
};

}  // namespace game
