#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, resizable, high-DPI aware, with a
// fullscreen toggle (F11) and vertical sync. It feeds the attached world's input and screen
// size and gives the world its renderer.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class World;

struct WindowOptions {
    std::string title = "Game";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;
};

class Window {
public:
    // None, with the reason, when there is no display or no OpenGL 3.3.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    // Whether a display is there to open a window on (and if not, why).
    static bool DisplayAvailable(std::string& why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows `world` in this window: its screen size, input, renderer and browser. (Sound is
    // separate: AudioSystem::UseDeviceOutput.)
    bool Attach(World& world, std::string& error);
    // Stops showing the attached world (also done when either of the two goes).
    void Detach();
    // Handles pending events; false once the player closed the window.
    bool PumpEvents();
    void Present();
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool IsFullscreen() const { return fullscreen_; }
    int DrawableWidth() const;
    int DrawableHeight() const;
    // The frame drawn so far (before Present), rows bottom up.
    std::vector<Color32> ReadPixels(int& width, int& height) const;
    bool SaveScreenshot(const std::string& path, std::string& error) const;

private:
    Window() = default;
    void Handle(const SDL_Event& e);
    int FingerSlot(long long sdlFinger, bool create);
    void ReleaseFinger(long long sdlFinger);
    void SyncScreenSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    World* world_ = nullptr;
    bool fullscreen_ = false;
    bool quit_ = false;
    std::vector<long long> fingers_;  // SDL finger of each small identifier (-1: free)
};

}  // namespace engine
