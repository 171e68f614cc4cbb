#pragma once
// The size of the screen in pixels (origin bottom left, y up). A world without a window keeps a
// default size that tests may change; the window keeps it in step with its drawable area.
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class ScreenSystem : public WorldSystem {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    int Width() const { return width_; }
    int Height() const { return height_; }
    float Dpi() const { return dpi_; }
    bool FullScreen() const { return fullScreen_; }
    void SetSize(int width, int height);
    void SetDpi(float dpi) { dpi_ = dpi; }
    // Asks the window to change mode; without a window the flag simply changes.
    void SetFullScreen(bool fullScreen);
    void NoteFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }

    Event<int, int> resized;
    std::function<void(bool)> fullScreenRequest;  // set by the window
    // Set by the window showing this world: it lets go when the world goes first.
    std::function<void()> worldGone;
    ~ScreenSystem() override {
        if (worldGone) worldGone();
    }

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    float dpi_ = 96;
    bool fullScreen_ = false;
};

// The current world's screen.
class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static bool FullScreen();
    static void SetFullScreen(bool fullScreen);
    static ScreenSystem* Get();
};

}  // namespace engine
