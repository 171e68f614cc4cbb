// The window's controls keep clear of one another on a phone-wide, a desktop and an old 4:3
// screen, in every seat the player can take and in the sandbox with its own buttons; and the
// round pause button opens the pause window for a player who has no Escape key.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <iterator>
#include <vector>

#include "SeatedWindow.h"
#include "character/LongTapButton.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "support/CaseNames.h"

namespace uitest {
namespace {

using engine::Entity;
using engine::Rect;

const std::string kPauseButton = "MainUI/PauseButton";

struct SeatCase {
    const char* what;
    std::optional<game::VehicleType> kind;  // none: on foot
    bool driver;
    bool byACar = false;    // on foot beside a vehicle: the get-in button shows
    bool holding = false;   // the sandbox's held-object buttons show
};

const SeatCase kSeats[] = {
    {"on foot", std::nullopt, false},
    {"on foot by a car", std::nullopt, false, true},
    {"car driver", game::VehicleType::Car, true},
    {"car passenger", game::VehicleType::Car, false},
    {"heli pilot", game::VehicleType::Heli, true},
    {"heli passenger", game::VehicleType::Heli, false},
    {"plane pilot", game::VehicleType::Plane, true},
    {"horse rider", game::VehicleType::Horse, true},
};

struct ScreenSize {
    const char* what;
    int width, height;
};

const ScreenSize kScreens[] = {
    {"1280x720", 1280, 720},
    {"1024x768", 1024, 768},
    {"2400x1080", 2400, 1080},
};

template <class Base>
class SeatedLayout : public Seated<Base> {
protected:
    void TakeSeat(const SeatCase& c) {
        if (c.kind) {
            this->SitIn(c.driver);
            this->window->OnEnterVehicleMode(*c.kind);
        } else {
            this->window->OnEnterPlayerMode();
            this->window->ShowGetInCarBtn(c.byACar);
        }
        this->Step();
    }
    void UseScreen(const ScreenSize& s) {
        this->world.template System<engine::ScreenSystem>()->SetSize(s.width, s.height);
        this->Step(2);
    }

    std::string PathOf(Entity& e) {
        std::string path = e.name;
        for (engine::Transform* t = e.GetTransform().Parent();
             t && t != &this->window->GetTransform(); t = t->Parent())
            path = t->GetEntity().name + "/" + path;
        return path;
    }

    // What a finger presses or reads as a control: buttons, held pads and the stick's ring. The
    // stick's whole touch area and the look area lie under the buttons by design.
    static bool IsControl(Entity& e) {
        if (e.name == "LookArea" || e.name == "JoystickArea") return false;
        return e.name == "Hint" || e.GetComponent<engine::Button>() ||
               e.GetComponent<engine::PointerEventTrigger>() ||
               e.GetComponent<game::LongTapButton>();
    }

    // "A overlaps B" for every two shown controls of the playing interface, neither inside the
    // other; the inventory window and the scope are not part of it.
    std::vector<std::string> Overlaps() {
        struct Shown {
            Entity* e;
            Rect rect;
        };
        std::vector<Shown> controls;
        Entity* ui = this->Control("MainUI");
        if (!ui) return {"no MainUI"};
        for (auto* rt : ui->template GetComponentsInChildren<engine::RectTransform>()) {
            Entity& e = rt->GetEntity();
            if (!e.ActiveInHierarchy() || !IsControl(e)) continue;
            if (PathOf(e).starts_with("MainUI/SandboxInventory/Window")) continue;
            controls.push_back({&e, rt->ScreenRect()});
        }
        auto inside = [](Entity* a, Entity* b) {
            for (engine::Transform* t = a->GetTransform().Parent(); t; t = t->Parent())
                if (&t->GetEntity() == b) return true;
            return false;
        };
        std::vector<std::string> found;
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const Shown& a = controls[i];
                const Shown& b = controls[j];
                if (inside(a.e, b.e) || inside(b.e, a.e)) continue;
                if (a.rect.Overlaps(b.rect))
                    found.push_back(PathOf(*a.e) + " overlaps " + PathOf(*b.e));
            }
        return found;
    }
};

// A match's window, and the sandbox's, where the master also has the players and inventory
// buttons.
struct LayoutCase {
    std::string what;
    bool sandbox;
    SeatCase seat;
    ScreenSize screen;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }
void PrintTo(const SeatCase& c, std::ostream* os) { *os << c.what; }

std::vector<LayoutCase> LayoutCases() {
    std::vector<LayoutCase> cases;
    std::vector<SeatCase> seats(std::begin(kSeats), std::end(kSeats));
    seats.push_back({"holding an object", std::nullopt, false, true, true});
    for (bool sandbox : {false, true})
        for (const SeatCase& seat : seats)
            for (const ScreenSize& screen : kScreens)
                if (sandbox || !seat.holding)
                    cases.push_back({std::string(sandbox ? "sandbox " : "match ") + seat.what +
                                     " at " + screen.what,
                                 sandbox, seat, screen});
    return cases;
}

class NoTwoControlsOverlap : public SeatedLayout<ModeWindowTest>,
                             public ::testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override {
        mode = GetParam().sandbox ? game::GameMode::Sandbox : game::GameMode::PvP;
        SeatedLayout<ModeWindowTest>::SetUp();
    }
    void TearDown() override {
        engine::ScreenSystem* screen = world.System<engine::ScreenSystem>();
        screen->SetSize(engine::ScreenSystem::kDefaultWidth, engine::ScreenSystem::kDefaultHeight);
        SeatedLayout<ModeWindowTest>::TearDown();
    }
};

TEST_P(NoTwoControlsOverlap, InThisSeatOnThisScreen) {
    const LayoutCase& c = GetParam();
    if (c.sandbox) {
        // As the sandbox shows them to the room's master.
        Control("MainUI/PlayersButton")->SetActive(true);
        Control("MainUI/SandboxInventory")->SetActive(true);
        Control("MainUI/SandboxInventory/InventoryBtn")->SetActive(true);
        if (c.seat.holding) {
            Control("MainUI/SandboxInventory/Holding/Grab")->SetActive(false);
            for (const char* held : {"Drop", "Delete", "Throw", "Distance", "TurnArea"})
                Control(std::string("MainUI/SandboxInventory/Holding/") + held)->SetActive(true);
        }
    }
    TakeSeat(c.seat);
    UseScreen(c.screen);
    EXPECT_TRUE(Shown(kPauseButton));
    EXPECT_EQ(Overlaps(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layout, NoTwoControlsOverlap, ::testing::ValuesIn(LayoutCases()),
                         testsupport::NamedByWhat<LayoutCase>);

// ---- the pause button ---------------------------------------------------------------------------

class PauseButtonInEverySeat : public SeatedLayout<WindowTest>,
                               public ::testing::WithParamInterface<SeatCase> {};

TEST_P(PauseButtonInEverySeat, ATapOpensThePauseWindow) {
    UseTouchScreen(true);
    TakeSeat(GetParam());
    ASSERT_TRUE(Shown(kPauseButton));
    EXPECT_FALSE(Shown("PausePanel"));
    Click(kPauseButton);
    EXPECT_TRUE(Shown("PausePanel"));
}

INSTANTIATE_TEST_SUITE_P(Window, PauseButtonInEverySeat, ::testing::ValuesIn(kSeats),
                         testsupport::NamedByWhat<SeatCase>);

}  // namespace
}  // namespace uitest
