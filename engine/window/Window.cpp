/*
 * Opens a desktop window with an OpenGL context and links it to one world at a time. Open works in
 * a fixed order: hints, SDL's video subsystem, GL attributes, window, context, then the GL loader.
 * Attach gives the world its screen size, fullscreen hook and renderer context, and Detach takes
 * the hooks and the context back. PumpEvents passes pending events to Handle, which turns window
 * coordinates into drawable pixels and queues them on the world's input. While world_ is null,
 * events still work the window itself but feed no input.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/Gl.h"
#include "engine/window/SdlKeys.h"

namespace engine {

// Reads only the environment and connects to nothing, so Open can still fail after this says yes.
// A variable that is set but empty counts as absent. `why` is left alone on success.
bool Window::DisplayAvailable(std::string& why) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland)) return true;
    why = "DISPLAY is not set";
    return false;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (!DisplayAvailable(error)) return nullptr;
    // Only the display the environment names: SDL would otherwise fall back to drawing
    // nowhere, or try a compositor that is not there and complain about it.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // SDL tries the listed drivers in order, so X11 is the second choice when a Wayland display is
    // named. The hint has to be set before the video subsystem starts, which is when the driver is
    // picked.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "wayland,x11" : "x11");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers are fingers, not a mouse
    // The same in the other direction: otherwise one click could arrive both as a button and as a
    // finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL returns null when no driver is active, and a std::string must not be built from null.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        // No Window exists yet whose destructor would do this, so the subsystems are given back by
        // hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "no display to show a window on";
        return nullptr;
    }
    // SDL reads these attributes while it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    // From here on an early return destroys `w`, and its destructor releases whatever was made so
    // far and quits the subsystems. The constructor is private, hence plain new instead of
    // make_unique.
    std::unique_ptr<Window> w(new Window());
    // A requested size below 64 is raised, so 0 x 720 opens as 64 x 720.
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 64), std::max(options.height, 64), flags);
    if (!w->window_) {
        error = std::string("cannot create a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Makes GLEW look up entry points even where the extension list does not announce them, which
    // core contexts need. It must be set before glewInit, and glewInit needs the context made
    // above to be current.
    glewExperimental = GL_TRUE;
    GLenum glew = glewInit();
    glGetError();  // the loader leaves a harmless error behind on core contexts
    if (glew != GLEW_OK) {
        error = std::string("cannot load OpenGL (") +
                reinterpret_cast<const char*>(glewGetErrorString(glew)) + ")";
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // Without this SDL may send no SDL_TEXTINPUT events, and Handle would have no typed text to
    // queue.
    SDL_StartTextInput();
    return w;
}

// The order matters: the renderer lets go while its context still exists, the context goes before
// its window, and SDL's video comes last. The null checks cover a window that Open gave up on
// halfway.
Window::~Window() {
    Detach();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Clears world_ first, so anything that calls back into this window during the teardown finds no
// world and does nothing. A second call is harmless.
void Window::Detach() {
    if (!world_) return;
    World* world = world_;
    world_ = nullptr;
    if (auto* r = world->System<RenderSystem>()) r->DetachContext();
    if (auto* s = world->System<ScreenSystem>()) {
        // Both hooks capture this window, so they must not outlive the link to it.
        s->fullScreenRequest = nullptr;
        s->worldGone = nullptr;
    }
    if (auto* p = world->System<PlatformInfo>()) p->hasDisplay = false;
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// Copies size, fullscreen state and dots per inch to the world's screen. SDL's DPI is scaled by
// drawable pixels per window unit: 96 dpi with a 1280 wide window and a 2560 wide drawable gives
// 96 * 2 = 192. If SDL can't tell the DPI, the screen keeps the value it had.
void Window::SyncScreenSize() {
    if (!world_) return;
    if (auto* s = world_->System<ScreenSystem>()) {
        World::Scope scope(*world_);
        s->SetSize(DrawableWidth(), DrawableHeight());
        s->NoteFullScreen(fullscreen_);
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        float ddpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 &&
            ddpi > 0)
            s->SetDpi(ddpi *
                      (windowWidth > 0 ? static_cast<float>(DrawableWidth()) / windowWidth : 1.0f));
    }
}

// Lets go of the earlier world first, so two renderers don't hold the one context. The screen size
// is set before the renderer gets the context. False means there is no renderer or it refused the
// context; world_ and the hooks stay set until Detach.
bool Window::Attach(World& world, std::string& error) {
    Detach();
    world_ = &world;
    World::Scope scope(world);
    SyncScreenSize();
    if (auto* s = world.System<ScreenSystem>()) {
        s->fullScreenRequest = [this](bool on) { SetFullscreen(on); };
        // A world that ends first clears the pointer here, so a later Detach does not touch a dead
        // world.
        s->worldGone = [this] { world_ = nullptr; };
    }
    if (auto* p = world.System<PlatformInfo>()) p->hasDisplay = true;
    if (auto* input = world.System<InputSystem>())
        input->touchSupported = SDL_GetNumTouchDevices() > 0;
    auto* renderer = world.System<RenderSystem>();
    return renderer && renderer->AttachContext(error);
}

// fullscreen_ changes only if SDL agreed, so ToggleFullscreen works from the real state. The
// screen is synced either way.
void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = fullscreen;
    SyncScreenSize();
}

// Gives SDL's large finger ids small, steady slot numbers. Fingers 70 and 71 get slots 0 and 1;
// when 70 lifts, slot 0 is free and the next finger takes it, while 71 keeps slot 1. The list
// doesn't shrink, since that would renumber fingers still down. Without `create`, an unknown
// finger gives -1.
int Window::FingerSlot(long long sdlFinger, bool create) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == sdlFinger) return static_cast<int>(i);
    if (!create) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == -1) {
            fingers_[i] = sdlFinger;
            return static_cast<int>(i);
        }
    fingers_.push_back(sdlFinger);
    return static_cast<int>(fingers_.size() - 1);
}

void Window::ReleaseFinger(long long sdlFinger) {
    int slot = FingerSlot(sdlFinger, false);
    if (slot >= 0) fingers_[static_cast<size_t>(slot)] = -1;
}

void Window::Handle(const SDL_Event& e) {
    InputSystem* input = world_ ? world_->System<InputSystem>() : nullptr;
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    // SDL reports the mouse in window units, which differ from pixels on high-DPI displays. With a
    // 720 high window and a 1440 high drawable, sy is 2, and a mouse y of 100 becomes 1440 - 200 =
    // 1240 from the bottom.
    float sx = static_cast<float>(DrawableWidth()) / std::max(windowWidth, 1);
    float sy = static_cast<float>(DrawableHeight()) / std::max(windowHeight, 1);
    // Screen positions are pixels from the lower-left corner.
    auto toScreen = [&](float x, float y) { return Vec2{x * sx, DrawableHeight() - y * sy}; };
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    SyncScreenSize();
                    break;
                // Another window taking the keyboard is no reason to stop playing (nor to
                // leave a room); only a minimised window pauses.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (input) input->QueueWindowFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (input) input->QueueWindowFocus(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (input) input->QueueFocus(false);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (input) input->QueueFocus(true);
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key = KeyFromSdl(e.key.keysym.sym);
            // The toggle comes before the input check, so F11 works with no world attached. Key
            // repeats are dropped here and below, or a held F11 would keep flipping the mode.
            if (e.type == SDL_KEYDOWN && key == KeyCode::F11 && !e.key.repeat) ToggleFullscreen();
            if (input && key != KeyCode::None && !e.key.repeat)
                input->QueueKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT:
            if (input) input->QueueText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (input && e.motion.which != SDL_TOUCH_MOUSEID) {
                // Only the vertical motion changes sign, because SDL counts y downwards.
                input->QueueMouseMotion({static_cast<float>(e.motion.xrel) * sx,
                                         -static_cast<float>(e.motion.yrel) * sy});
                // A held pointer stays where it was taken.
                if (!SDL_GetRelativeMouseMode())
                    input->QueueMouseMove(
                        toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (!input || e.button.which == SDL_TOUCH_MOUSEID) break;
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            // The position is queued before the button, so the press follows the place where it
            // happened. Buttons other than these three still move the pointer but press nothing.
            input->QueueMouseMove(
                toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            if (button >= 0) input->QueueMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (input && e.wheel.which != SDL_TOUCH_MOUSEID) {
                float dy = e.wheel.preciseY, dx = e.wheel.preciseX;
                // A flipped wheel reports its values reversed, so they are turned back.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
                input->QueueWheel({dx, dy});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!input) break;
            // A touch proves there is a touch device, even if Attach counted none.
            input->touchSupported = true;
            // Finger positions run from 0 to 1 from the top, so y 0.25 on a 1000 pixel high
            // drawable becomes 750.
            Vec2 p{e.tfinger.x * DrawableWidth(), (1 - e.tfinger.y) * DrawableHeight()};
            long long finger = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                input->QueueTouch(FingerSlot(finger, true), TouchPhase::Began, p);
            } else if (e.type == SDL_FINGERMOTION) {
                // A finger that went down while no input was there has no slot, and its moves are
                // dropped.
                int slot = FingerSlot(finger, false);
                if (slot >= 0) input->QueueTouch(slot, TouchPhase::Moved, p);
            } else {
                // The slot is looked up before ReleaseFinger frees it, as the ended touch must
                // carry the same number as its start.
                int slot = FingerSlot(finger, false);
                if (slot >= 0) input->QueueTouch(slot, TouchPhase::Ended, p);
                ReleaseFinger(finger);
            }
            break;
        }
        default:
            break;
    }
}

bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    InputSystem* input = world_ ? world_->System<InputSystem>() : nullptr;
    bool hold = input && input->relativeMouseWanted && input->windowFocused;
    // Acts only on a change, so the pointer is centred once when the hold begins and not on each
    // call.
    if (hold != static_cast<bool>(SDL_GetRelativeMouseMode())) {
        if (hold) {
            // The held pointer rests in the middle, where only the view is.
            int w = 1, h = 1;
            SDL_GetWindowSize(window_, &w, &h);
            SDL_WarpMouseInWindow(window_, w / 2, h / 2);
            // The warp takes window units but the input wants drawable pixels, so the middle is
            // worked out twice.
            input->QueueMouseMove({DrawableWidth() / 2.0f, DrawableHeight() / 2.0f});
        }
        SDL_SetRelativeMouseMode(hold ? SDL_TRUE : SDL_FALSE);
    }
    if (input) input->relativeMouseActive = hold;
    return !quit_;
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

// Call it with the context current and before Present, since the back buffer's content is
// undefined after a swap.
std::vector<Color32> Window::ReadPixels(int& width, int& height) const {
    width = DrawableWidth();
    height = DrawableHeight();
    std::vector<Color32> pixels(static_cast<size_t>(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Keeps rows tightly packed: with an alignment of 8, a row of 3 pixels would grow from 12 to
    // 16 bytes and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Blending can leave any alpha in the frame, which would make a saved picture partly
    // see-through.
    for (auto& p : pixels) p.a = 255;
    return pixels;
}

bool Window::SaveScreenshot(const std::string& path, std::string& error) const {
    int width = 0, height = 0;
    std::vector<Color32> pixels = ReadPixels(width, height);
    // This setting is global to stb_image_write and stays on for later writes.
    stbi_flip_vertically_on_write(1);  // our rows run bottom up, PNG rows top down
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
