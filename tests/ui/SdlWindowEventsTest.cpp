// A real desktop window on the test display feeding the game window with SDL's own events: the
// wheel picks the next and the previous gun, and the pointer SDL holds (relative mouse mode)
// while the player is in play is let go for the pause and when the window loses the focus, and
// taken again when play goes on. The window opens on an X server of its own, so that other
// programs' windows on the shared test display take neither its focus nor its pointer (and it
// never grabs the pointer of a person's own desktop).
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "WindowFixture.h"
#include "engine/core/Entity.h"
#include "engine/window/Window.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace uitest {
namespace {

// An Xvfb started for this program and stopped with it; DISPLAY names it while it runs.
class PrivateDisplay {
public:
    bool Start(std::string& why) {
        int fds[2];
        if (pipe(fds) != 0) {
            why = "no pipe";
            return false;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // It goes with this program however this program ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (pid_ < 0 || number.empty()) {
            why = "Xvfb did not start";
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    ~PrivateDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

std::unique_ptr<PrivateDisplay> display;
std::unique_ptr<engine::Window> sharedWindow;

class SdlDesktopPlay : public WindowTest {
protected:
    static void SetUpTestSuite() {
        display = std::make_unique<PrivateDisplay>();
        std::string why;
        if (!display->Start(why)) {
            std::fprintf(stderr, "no display of our own (%s): the shared one it is\n", why.c_str());
            display.reset();
        }
        engine::WindowOptions options;
        options.title = "desktop play test";
        options.vsync = false;
        std::string error;
        sharedWindow = engine::Window::Open(options, error);
        if (!sharedWindow) std::fprintf(stderr, "no window: %s\n", error.c_str());
    }
    static void TearDownTestSuite() {
        // The window lets go of the server before the server goes.
        sharedWindow.reset();
        display.reset();
    }

    void SetUp() override {
        if (!sharedWindow) GTEST_SKIP() << "no display to open a window on";
        WindowTest::SetUp();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        std::string error;
        ASSERT_TRUE(sharedWindow->Attach(world, error)) << error;
        // Three guns to go round.
        guns = player->GetEntity().AddComponent<game::PlayerWeaponManager>();
        player->playerWeaponManager = guns;
        for (int i = 0; i < 3; ++i) {
            engine::Entity* gun = world.CreateEntity("Gun", &player->GetTransform());
            guns->ActiveGuns.emplace_back(gun->AddComponent<game::BaseWeaponScript>());
        }
        Frames(2);
    }
    void TearDown() override {
        if (!sharedWindow) return;
        sharedWindow->Detach();
        SDL_SetRelativeMouseMode(SDL_FALSE);
        WindowTest::TearDown();
    }

    // The window hands over what SDL queued, then the world runs a frame.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            sharedWindow->PumpEvents();
            Step();
        }
    }
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Wheel(float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        Push(e);
    }
    static void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        Push(e);
    }
    static void Focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        Push(e);
    }
    static bool PointerHeld() { return SDL_GetRelativeMouseMode() == SDL_TRUE; }

    game::PlayerWeaponManager* guns = nullptr;
};

TEST_F(SdlDesktopPlay, InPlayTheWindowHoldsThePointer) {
    EXPECT_TRUE(PointerHeld());
    EXPECT_TRUE(In().relativeMouseActive);
}

TEST_F(SdlDesktopPlay, TheWheelPicksTheNextAndThePreviousGun) {
    ASSERT_TRUE(PointerHeld());
    EXPECT_EQ(guns->CurrentWeaponIndex, 0);
    Wheel(1);
    Frames();
    EXPECT_EQ(guns->CurrentWeaponIndex, 1);
    Wheel(1);
    Frames();
    EXPECT_EQ(guns->CurrentWeaponIndex, 2);
    Wheel(-1);
    Frames();
    EXPECT_EQ(guns->CurrentWeaponIndex, 1);
    // One notch a frame is one gun; a frame without the wheel picks nothing.
    Frames(3);
    EXPECT_EQ(guns->CurrentWeaponIndex, 1);
}

TEST_F(SdlDesktopPlay, EscapeLetsThePointerGoAndContinuingTakesItAgain) {
    ASSERT_TRUE(PointerHeld());
    Key(SDLK_ESCAPE, true);
    Key(SDLK_ESCAPE, false);
    // The pause comes up in the first frame; the window lets go as the next one begins.
    Frames(3);
    ASSERT_TRUE(Shown("PausePanel"));
    EXPECT_FALSE(PointerHeld());
    EXPECT_FALSE(In().relativeMouseActive);
    // Paused, the free pointer presses the panel's button as a finger would.
    Click("PausePanel/Box/Continue");
    Frames(3);
    EXPECT_TRUE(PointerHeld());
}

TEST_F(SdlDesktopPlay, LosingTheFocusLetsThePointerGoWithoutPausing) {
    ASSERT_TRUE(PointerHeld());
    Focus(false);
    Frames(2);
    EXPECT_FALSE(PointerHeld());
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_FALSE(world.Application().paused);
    Focus(true);
    Frames(2);
    EXPECT_TRUE(PointerHeld());
}

TEST_F(SdlDesktopPlay, TheWheelPicksNoGunWhileThePointerIsFree) {
    Focus(false);
    Frames(2);
    ASSERT_FALSE(PointerHeld());
    Wheel(1);
    Frames();
    EXPECT_EQ(guns->CurrentWeaponIndex, 0);
}

}  // namespace
}  // namespace uitest
