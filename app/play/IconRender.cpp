#include "IconRender.h"

#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "IconJobs.h"
#include "IconStages.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/AssetCache.h"
#include "engine/window/Window.h"

namespace {

namespace fs = std::filesystem;

constexpr int kIconSize = 256;

bool WriteIcon(engine::Window& window, const IconJob& job, const std::string& path,
               std::string& error) {
    int width = 0, height = 0;
    std::vector<engine::Color32> pixels = window.ReadPixels(width, height);
    if (pixels.empty()) {
        error = "nothing was drawn";
        return false;
    }
    const engine::Color32* first = pixels.data();
    int rows = height;
    if (job.stage == IconStage::Map) {
        // The middle rows, with the map's own sky.
        rows = height / kMapIconRows;
        first += static_cast<size_t>((height - rows) / 2) * width;
    } else {
        for (engine::Color32& p : pixels) {
            // The backdrop and the soft edge against it become clear.
            int distance = std::abs(p.r - kIconKey[0]) + std::abs(p.g - kIconKey[1]) +
                           std::abs(p.b - kIconKey[2]);
            if (distance < 60) p = {0, 0, 0, 0};
        }
    }
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), width, rows, 4, first, width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

int RenderIcons(const GameOptions& options) {
    engine::Log::SetEcho(!options.quiet);
    std::string error;
    engine::WindowOptions windowOptions;
    windowOptions.title = "toy-rumble icons";
    windowOptions.width = kIconSize;
    windowOptions.height = kIconSize;
    windowOptions.vsync = false;
    std::unique_ptr<engine::Window> window = engine::Window::Open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "toy-rumble: --render-icons needs a window: %s\n", error.c_str());
        return 1;
    }
    std::error_code made;
    fs::create_directories(options.renderIcons, made);
    int failures = 0, drawn = 0;
    std::vector<std::string> withoutModel;
    engine::WorldOptions worldOptions;
    worldOptions.contentDir = options.contentDir;
    std::vector<IconJob> jobs;
    {
        engine::World probe(worldOptions);
        engine::World::Scope scope(probe);
        jobs = FindIconJobs(engine::CurrentContentDir());
    }
    for (const IconJob& job : jobs) {
        // A world of its own for every picture: nothing of the last one is left on the stage.
        engine::World world(worldOptions);
        engine::World::Scope scope(world);
        engine::Log::SetEcho(false);
        if (!window->Attach(world, error)) {
            std::fprintf(stderr, "toy-rumble: %s\n", error.c_str());
            return 1;
        }
        error.clear();
        StageOutcome outcome = SetUpStage(world, job, error);
        if (outcome == StageOutcome::Nothing) withoutModel.push_back(job.source);
        if (outcome == StageOutcome::Failed) {
            std::fprintf(stderr, "toy-rumble: %s: %s\n", job.icon.c_str(), error.c_str());
            ++failures;
        }
        if (outcome != StageOutcome::Ready) {
            window->Detach();
            continue;
        }
        // A few frames: animated characters take their pose, a map's shadows and sky settle.
        for (int i = 0; i < (job.stage == IconStage::Map ? 4 : 2); ++i) {
            window->PumpEvents();
            world.Step(1.0 / 60);
        }
        std::string path = (fs::path(options.renderIcons) / (job.icon + ".png")).string();
        if (WriteIcon(*window, job, path, error)) {
            ++drawn;
        } else {
            std::fprintf(stderr, "toy-rumble: %s: %s\n", job.icon.c_str(), error.c_str());
            ++failures;
        }
        window->Present();
        window->Detach();
    }
    engine::Log::SetEcho(!options.quiet);
    std::printf("toy-rumble: %d icons drawn in %s", drawn, options.renderIcons.c_str());
    if (failures) std::printf(", %d could not be", failures);
    std::printf("\n");
    if (!withoutModel.empty()) {
        std::printf("toy-rumble: %zu items have no model of their own to draw:",
                    withoutModel.size());
        for (const std::string& name : withoutModel) std::printf(" %s", name.c_str());
        std::printf("\n");
    }
    return failures == 0 ? 0 : 1;
}
