/*
 * Turns the command line into a GameOptions and rejects combinations that cannot run together.
 * Each option is bound to a field before parsing, so the parser writes straight into the caller's
 * struct; the checks that need several fields at once follow, and the match options are checked
 * and loaded last. ApplyPurchaseOptions is a separate, later step, since it needs a world that
 * already has its purchase service.
 */
#include "GameOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "engine/core/World.h"
#include "engine/purchasing/PurchaseService.h"

std::optional<int> ParseGameOptions(int argc, char** argv, GameOptions& options) {
    // The options hold references to the caller's fields: one that is not given leaves its field
    // at the default it came in with.
    CLI::App app{"Toy Rumble: a cartoon action sandbox with online matches of up to ten players.",
                 "toy-rumble"};
    app.add_flag("--headless", options.headless,
                 "Run without a window, with a fixed frame time of 1/60 s, as fast as possible");
    app.add_option("--scene", options.scene, "Load this scene instead of the main menu")
        ->type_name("NAME");
    // Zero passes the check. The field is optional, so "--frames 0" stays distinct from no
    // --frames at all.
    app.add_option("--frames", options.frames, "Run this many frames, then exit")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", options.dataDir,
                   "Keep the player's settings here (default: $XDG_DATA_HOME/toy-rumble)")
        ->type_name("DIR");
    app.add_option("--content", options.contentDir, "Read game content from this directory")
        ->type_name("DIR");
    app.add_option("--seed", options.seed, "Seed of the world's random numbers")->type_name("N");
    app.add_flag("--quiet", options.quiet, "Do not echo log lines to standard error");
    // A size outside 64 to 16384 fails in the parse and ends with status 2, so no clamping follows
    // here.
    app.add_option("--width", options.width, "Width of the window in pixels")
        ->type_name("W")
        ->check(CLI::Range(64, 16384));
    app.add_option("--height", options.height, "Height of the window in pixels")
        ->type_name("H")
        ->check(CLI::Range(64, 16384));
    app.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen (F11 switches)");
    // The default of 30 is not filled in here: without --frames, options.frames stays empty even
    // when a screenshot is asked for.
    app.add_option("--screenshot", options.screenshot,
                   "Render --frames frames (default 30), write the last one to this PNG file, exit")
        ->type_name("FILE.png");
    app.add_option("--render-icons", options.renderIcons,
                   "Draw every icon the catalogue names (items, skins worn, maps, teams) "
                   "as PNG files in DIR (content/textures for the game's own), then exit")
        ->type_name("DIR");
    // ApplyPurchaseOptions compares against these same words. A word added here without a branch
    // there would end as a success.
    app.add_option("--purchases", options.purchases,
                   "How coin pack purchases end without a window to ask in (default succeed); "
                   "no real money is ever taken")
        ->type_name("succeed|fail|cancel")
        ->check(CLI::IsMember({"succeed", "fail", "cancel"}));
    // Takes exactly two values, stored in order: element 0 is the title, element 1 the file. A
    // title with spaces needs quoting in the shell.
    app.add_option("--export-save", options.exportSave,
                   "Write the saved sandbox world TITLE to FILE (its record text), then exit")
        ->expected(2)
        ->type_name("TITLE FILE");
    app.add_option("--import-save", options.importSave,
                   "Take the saved sandbox world in FILE in as a new save, then exit")
        ->type_name("FILE");
    app.add_option("--language", options.language,
                   "Show the texts in this language (default: the one chosen in the settings, "
                   "else the system's)")
        ->type_name("en|ru")
        ->check(CLI::IsMember({"en", "ru"}));
    app.add_option("--config-url", options.configUrl,
                   "Fetch the remote configuration from this address (http or https) once per "
                   "run; without it, or when the fetch fails, the game's own is in force")
        ->type_name("URL");
    app.add_option("--ads", options.ads,
                   "The stand-in advertising service: ready (videos play as a placeholder), none "
                   "(no video is ever ready) or fail (every video fails)")
        ->type_name("ready|none|fail")
        ->check(CLI::IsMember({"ready", "none", "fail"}));
    app.add_option("--device", options.device,
                   "Play as a weak device (fewer objects, no shadows) or a strong one (default: "
                   "weak only on Android with less than 1800 MB of memory)")
        ->type_name("weak|strong")
        ->check(CLI::IsMember({"weak", "strong"}));
    // Has to come before the parse, which refuses options it has not been told of.
    AddMatchOptions(app, options.match);
    try {
        // CLI11 reports a request for help by throwing, just as it does for errors. Its help
        // exceptions derive from ParseError, so they must be caught first; otherwise --help would
        // print as an error and return 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "toy-rumble: %s (see --help)\n", e.what());
        return 2;
    }
    // From here on come rules about pairs of options, which can only be judged once the whole line
    // is parsed. Each failure prints one line and returns 2.
    if (!options.screenshot.empty() && options.headless) {
        std::fprintf(stderr, "toy-rumble: --screenshot draws in a window; leave out --headless\n");
        return 2;
    }
    if (!options.renderIcons.empty() && options.headless) {
        std::fprintf(stderr, "toy-rumble: --render-icons draws in a window; leave out --headless\n");
        return 2;
    }
    // True when either save option was given; an empty vector or string means it was not.
    bool saveFiles = !options.exportSave.empty() || !options.importSave.empty();
    if (!options.exportSave.empty() && !options.importSave.empty()) {
        std::fprintf(stderr, "toy-rumble: --export-save and --import-save go one at a time\n");
        return 2;
    }
    // Reached with at most one of the two save options set. Such a run may not be combined with a
    // match or a menu run.
    if (saveFiles && (options.match.Active() || options.match.MenuRun())) {
        std::fprintf(stderr, "toy-rumble: --export-save and --import-save run on their own\n");
        return 2;
    }
    // The order matters: the first step to give a status ends the start, so nothing is loaded for
    // match options that failed their check. The save comes last and uses the directories parsed
    // above.
    if (auto status = CheckMatchOptions(options.match)) return status;
    if (auto status = LoadMatchScript(options.match)) return status;
    if (auto status = LoadMatchSave(options.match, options.dataDir, options.contentDir)) return status;
    // An empty result means carry on. Callers must test whether a value is present, not whether it
    // is zero, because --help returns a present 0.
    return std::nullopt;
}

// Does nothing in a world without a purchase service. With window true and a screenshot path set,
// playerCanBeAsked still becomes false, so the scripted outcome has to stand in for an answer.
void ApplyPurchaseOptions(const GameOptions& options, engine::World& world, bool window) {
    engine::PurchaseService* service = engine::PurchaseService::Of(world);
    if (!service) return;
    // A screenshot is taken without anyone to answer.
    service->playerCanBeAsked = window && options.screenshot.empty();
    // The outcome is set even when the player can be asked. The last branch takes "succeed" and
    // any other text, including a value set in code without passing the parser's check.
    if (options.purchases == "fail")
        service->scriptedOutcome = engine::PurchaseOutcome::Fail;
    else if (options.purchases == "cancel")
        service->scriptedOutcome = engine::PurchaseOutcome::Cancel;
    else
        service->scriptedOutcome = engine::PurchaseOutcome::Succeed;
}
