#include "GameOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

std::optional<int> ParseGameOptions(int argc, char** argv, GameOptions& options) {
    CLI::App app{"Toy Rumble: a cartoon action sandbox with online matches of up to ten players.",
                 "toy-rumble"};
    app.add_flag("--headless", options.headless,
                 "Run without a window, with a fixed frame time of 1/60 s, as fast as possible");
    app.add_option("--scene", options.scene, "Load this scene instead of the main menu")
        ->type_name("NAME");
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
    try {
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
    return std::nullopt;
}
