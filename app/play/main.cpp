// The game: one world, its window (unless headless), its scene, and the frame loop.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "FramePacing.h"
#include "GameOptions.h"
#include "IconRender.h"
#include "MatchRun.h"
#include "SaveFileCommand.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/window/Window.h"

namespace {
// The handler only raises this flag, since hardly anything else may be done inside a signal
// handler. The frame loop reads it between frames, so the frame under way is finished first.
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) {
    stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
    GameOptions options;
    if (auto status = ParseGameOptions(argc, argv, options)) return *status;
    // These three kinds of run return before the signal handlers are installed and before main
    // builds a world or window. When several are asked for, save files win over a match, and a
    // match wins over icons.
    if (!options.exportSave.empty() || !options.importSave.empty()) return RunSaveFileCommand(options);
    if (options.match.Active() || options.match.MenuRun()) return RunMatch(options);
    if (!options.renderIcons.empty()) return RenderIcons(options);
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
    if (auto* platform = world.System<engine::PlatformInfo>()) {
        platform->applicationIdentifier = "com.toyrumble.game";
        platform->version = "1.0.0";
    }

    ApplyPurchaseOptions(options, world, !options.headless);
    std::string scene = options.scene.empty() ? "MainMenu" : options.scene;
    // Checked before the window opens, so a misspelled scene ends with status 2 and no window
    // flashes up.
    if (!world.Scenes().Exists(scene)) {
        std::fprintf(stderr, "toy-rumble: unknown scene '%s'\n", scene.c_str());
        return 2;
    }

    bool screenshot = !options.screenshot.empty();
    std::unique_ptr<engine::Window> window;
    // Headless, the screen is as large as a window would have been.
    if (auto* screen = world.System<engine::ScreenSystem>()) screen->SetSize(options.width, options.height);
    if (!options.headless) {
        engine::WindowOptions windowOptions;
        windowOptions.title = "Toy Rumble";
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        windowOptions.fullscreen = options.fullscreen;
        // A screenshot run steps by fixed time, so waiting for the display would only slow it
        // down.
        windowOptions.vsync = !screenshot;
        std::string error;
        window = engine::Window::Open(windowOptions, error);
        if (!window) {
            std::fprintf(stderr,
                         "toy-rumble: no window: %s; run with --headless to play without one\n",
                         error.c_str());
            return 2;
        }
        if (!window->Attach(world, error)) {
            std::fprintf(stderr, "toy-rumble: cannot draw in the window: %s\n", error.c_str());
            return 1;
        }
        // A screenshot run makes no sound.
        if (!screenshot)
            if (auto* audio = world.System<engine::AudioSystem>()) audio->UseDeviceOutput();
    }
    if (!world.Scenes().LoadSceneNow(scene)) return 1;

    std::optional<int> frames = options.frames;
    // Without --frames a screenshot is taken after kScreenshotFrames, and --frames 0 is raised to
    // 1 because there must be a last frame to save. Without a screenshot, 0 stays and the loop
    // ends before its first step.
    if (screenshot && !frames) frames = GameOptions::kScreenshotFrames;
    if (frames && *frames < 1 && screenshot) frames = 1;
    // Headless runs and screenshots use fixed frames so they repeat exactly.
    bool fixedFrames = !window || screenshot;
    // Read after the scene has loaded, so loading time is not counted into the first frame.
    auto last = std::chrono::steady_clock::now();
    for (long long frame = 0; !stopRequested && !world.Application().quitRequested; ++frame) {
        if (frames && frame >= *frames) break;
        if (window && !window->PumpEvents()) break;
        double dt = kHeadlessFrameTime;
        if (!fixedFrames) {
            auto now = std::chrono::steady_clock::now();
            // After a stall the world moves by kLongestFrame at most; as last still becomes now,
            // the rest of the lost time is dropped, not made up later.
            dt = std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame);
            last = now;
        }
        world.Step(dt);
        // frame counts from 0, so with 60 frames the picture is taken when frame is 59, after its
        // step. The loop then ends without presenting it.
        if (screenshot && frames && frame + 1 == *frames) {
            std::string error;
            if (!window->SaveScreenshot(options.screenshot, error)) {
                std::fprintf(stderr, "toy-rumble: %s\n", error.c_str());
                return 1;
            }
            engine::Log::Info("Wrote " + options.screenshot);
            break;
        }
        if (window) window->Present();
        // The frame-rate cap the game asks for (vertical sync may hold it lower still).
        int cap = world.Application().targetFrameRate;
        if (window && !fixedFrames && cap > 0) {
            // last was read at the start of this frame, so the frame's own work counts towards the
            // wait: with a cap of 50 it is due 20 ms after last, and a frame that took 12 ms
            // sleeps about 8. One that ran longer does not sleep.
            auto due = last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(1.0 / cap));
            std::this_thread::sleep_until(due);
        }
    }
    engine::Log::Info(engine::Format("Ran {0} frames of scene {1}", world.GetTime().frameCount,
                                     world.Scenes().ActiveSceneName()));
    return 0;
}
