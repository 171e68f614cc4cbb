// The game: one world, its scene, and the frame loop.
#include <csignal>
#include <cstdio>

#include "GameOptions.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) {
    stopRequested = 1;
}
}  // namespace

int main(int argc, char** argv) {
    GameOptions options;
    if (auto status = ParseGameOptions(argc, argv, options)) return *status;
    engine::Log::SetEcho(!options.quiet);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    engine::WorldOptions worldOptions;
    worldOptions.contentDir = options.contentDir;
    worldOptions.seed = options.seed;
    std::string dataDir =
        options.dataDir.empty() ? engine::DefaultDataDirectory() : options.dataDir;
    worldOptions.storePath = dataDir + "/prefs.sqlite";
    engine::World world(worldOptions);
    world.MakeCurrent();

    std::string scene = options.scene.empty() ? "MainMenu" : options.scene;
    if (!world.Scenes().Exists(scene)) {
        std::fprintf(stderr, "toy-rumble: unknown scene '%s'\n", scene.c_str());
        return 2;
    }
    if (!world.Scenes().LoadSceneNow(scene)) return 1;

    // Until the window exists every run is headless: fixed 1/60 s frames, as fast as possible.
    constexpr double kFrameTime = 1.0 / 60.0;
    for (long long frame = 0; !stopRequested && !world.Application().quitRequested; ++frame) {
        if (options.frames && frame >= *options.frames) break;
        world.Step(kFrameTime);
    }
    engine::Log::Info(engine::Format("Ran {0} frames of scene {1}", world.GetTime().frameCount,
                                     world.Scenes().ActiveSceneName()));
    return 0;
}
