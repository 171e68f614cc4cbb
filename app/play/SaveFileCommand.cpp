/*
 * Opens a world on the player's stored preferences and either exports one saved game to a file or
 * imports one from a file. Export wins whenever exportSave has entries; otherwise import runs. The
 * exit status is 0 on success and 2 when the operation is refused.
 */
#include "SaveFileCommand.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "sandbox/SavedGameFiles.h"

int RunSaveFileCommand(const GameOptions& options) {
    engine::Log::SetEcho(!options.quiet);
    engine::WorldOptions worldOptions;
    worldOptions.contentDir = options.contentDir;
    std::string dataDir =
        options.dataDir.empty() ? engine::DefaultDataDirectory() : options.dataDir;
    worldOptions.storePath = dataDir + "/prefs.sqlite";
    engine::World world(worldOptions);
    engine::World::Scope scope(world);
    std::string error;
    if (!options.exportSave.empty()) {
        const std::string& title = options.exportSave[0];
        const std::string& file = options.exportSave[1];
        if (!game::SavedGameFiles::Export(title, file, error)) {
            std::fprintf(stderr, "toy-rumble: --export-save refused: %s\n", error.c_str());
            return 2;
        }
        std::printf("Exported \"%s\" to %s\n", title.c_str(), file.c_str());
        return 0;
    }
    std::string title;
    if (!game::SavedGameFiles::Import(options.importSave, title, error)) {
        std::fprintf(stderr, "toy-rumble: --import-save refused: %s\n", error.c_str());
        return 2;
    }
    // Reached only after a successful import: a refused file returns above, before this save and
    // before success is reported.
    world.Store().Save();
    std::printf("Imported \"%s\" from %s\n", title.c_str(), options.importSave.c_str());
    return 0;
}
