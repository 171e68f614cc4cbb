#pragma once
// Every command-line option of the game binary, in one place.
#include <optional>
#include <string>
#include <vector>

#include "MatchOptions.h"

struct GameOptions {
    bool headless = false;
    std::string scene;          // empty: the main menu
    std::optional<int> frames;  // run this many frames, then exit
    std::string dataDir;        // empty: the user's data directory
    std::string contentDir;     // empty: the installed content
    unsigned long long seed = 20261222;
    bool quiet = false;
    // The window (ignored with --headless).
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Render this many frames (--frames, default 30) and write the last one as PNG.
    std::string screenshot;
    static constexpr int kScreenshotFrames = 30;
    // Draw the icon of every item whose template names one into this directory, then exit.
    std::string renderIcons;
    // How every in-app purchase ends while no dialog asks the player: succeed, fail or cancel.
    std::string purchases = "succeed";
    // Saved sandbox worlds as files: --export-save TITLE FILE, --import-save FILE.
    std::vector<std::string> exportSave;
    std::string importSave;
    // --mode and --map with their companions: play a match instead of the menu.
    MatchOptions match;
};

namespace engine {
class World;
}
// Sets up the world's purchase service for the run: the scripted outcome of --purchases, and
// whether a window is there to ask the player in.
void ApplyPurchaseOptions(const GameOptions& options, engine::World& world, bool window);

// Parses argv. Returns the exit status to leave with at once (0 for --help, 2 for a bad
// option, with one line saying why), or nothing to go on.
std::optional<int> ParseGameOptions(int argc, char** argv, GameOptions& options);
