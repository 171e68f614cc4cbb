#pragma once
// A player's installation on disk: each Launch() starts the game on the real menu scene with
// the same settings file, as a restart does; Close() quits it (the store is saved on the way).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace economytest {

class Installation {
public:
    Installation();
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    // Starts the game (a new world on the settings file) and runs `frames` frames of the menu;
    // `beforeMenu` runs on the new world before the menu scene loads.
    engine::World& Launch(int frames = 10, const std::function<void(engine::World&)>& beforeMenu = {});
    void Close();
    engine::World& World() { return *world_; }
    void Step(int frames = 1);
    const std::string& StorePath() const { return storePath_; }

private:
    std::filesystem::path dir_;
    std::string storePath_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace economytest
