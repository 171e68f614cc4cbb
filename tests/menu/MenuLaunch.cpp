/*
 * Gives a test a temporary directory and one world at a time, which can be closed and launched
 * again on the same settings path. The directory is named after the process and the running test,
 * and is emptied at the start and removed at the end.
 */
#include "MenuLaunch.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace economytest {

namespace fs = std::filesystem;

Installation::Installation() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "menu";
    // Parameterised test names contain slashes, which would otherwise split the directory name
    // into nested folders.
    for (char& c : name)
        if (c == '/') c = '_';
    dir_ = fs::temp_directory_path() / ("tr-menu-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    storePath_ = (dir_ / "prefs.sqlite").string();
}

Installation::~Installation() {
    Close();
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

engine::World& Installation::Launch(int frames,
                                    const std::function<void(engine::World&)>& beforeMenu) {
    // The old world goes first, so its settings are saved before the new one opens them.
    Close();
    engine::WorldOptions options;
    options.storePath = storePath_;
    world_ = std::make_unique<engine::World>(options);
    world_->MakeCurrent();
    if (beforeMenu) beforeMenu(*world_);
    EXPECT_TRUE(world_->Scenes().LoadSceneNow("MainMenu"));
    Step(frames);
    return *world_;
}

void Installation::Step(int frames) {
    if (world_) world_->RunFrames(frames);
}

void Installation::Close() {
    world_.reset();
}

}  // namespace economytest
