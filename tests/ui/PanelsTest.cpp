// The panels the window switches as the local player walks, drives, flies and rides, looks
// through the scope, dies and comes back: the vehicle panels, the scope, the clock, the chat
// rows, the red flash, the white respawn veil, the panel fades and slides and the result hosts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SeatedWindow.h"
#include "WindowFixture.h"
#include "character/ICarInputController.h"
#include "character/IVehicle.h"
#include "character/IVehicleWindow.h"
#include "core/GameConfigData.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "support/CaseNames.h"
#include "ui/RespawnFadePanel.h"

namespace uitest {
namespace {

// The tests here switch the window through its own calls (a vehicle mode, the walking mode, the
// scope, a match end) and then read which named controls show, what the labels say or how far a
// fade has run. The fixtures build on one another: a base set-up opens the window, and derived
// ones add a car-input recorder, a game mode or the sandbox's inventory. Whatever a fixture must
// fix beforehand, such as the mode, is set before the base set-up. Timed effects are checked by
// stepping frames of 1/60 s.
const std::string kCameraButton = "MainUI/PlayerControlsPanel/CameraMode";

// Stands in for the car controls and logs each call as a word, so a test can compare both which
// calls came and their order, as in {"driver", "passenger"}.
struct RecordingCarInput : engine::Object, game::ICarInputController {
    std::vector<std::string> calls;
    void EnterCarMode(bool asPassenger) override {
        calls.push_back(asPassenger ? "passenger" : "driver");
    }
    void EnterPlayerMode() override { calls.push_back("walk"); }
};

// Puts the recorder in place of the car controls once the base set-up is done, so whatever that
// left in the static pointer is replaced before the test body runs.
class VehiclePanels : public SeatedWindowTest {
protected:
    void SetUp() override {
        SeatedWindowTest::SetUp();
        game::ICarInputController::current = engine::Ref<game::ICarInputController>(&car);
    }
    void TearDown() override {
        // The recorder is a member of this fixture and dies with it, while the pointer is static,
        // so the pointer is cleared first.
        game::ICarInputController::current = nullptr;
        WindowTest::TearDown();
    }
    // Which of the window's own panels show, in a fixed order.
    std::string ShownPanels() {
        // Panel names are joined by single spaces, and the result is empty when none shows.
        // Comparing the whole string therefore also proves that no other panel of the list is up.
        // The car's panel is not in the list, so a car or a moto gives "".
        std::string shown;
        for (const char* panel : {"PlayerControlsPanel", "HeliControlsPanel", "PlaneControlsPanel",
                                  "HorseControlsPanel"})
            if (Shown(std::string("MainUI/") + panel))
                shown += std::string(shown.empty() ? "" : " ") + panel;
        return shown;
    }
    RecordingCarInput car;
};

struct ModeCase {
    const char* name;
    game::VehicleType kind;
    const char* panels;            // shown afterwards
    // Together with the hiding done first, true means that entering the mode switched the button
    // on, and false that the mode left it alone.
    bool cameraButtonAfterHidden;  // the camera button, when it was hidden before
};

class EveryVehicleKind : public VehiclePanels, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(EveryVehicleKind, ShowsItsOwnPanelInPlaceOfTheWalkingControls) {
    const ModeCase& c = GetParam();
    SitIn(true);
    // Hidden beforehand so the two outcomes can be told apart; a button already on would read true
    // either way.
    Control(kCameraButton)->SetActive(false);
    // Goes through the static interface pointer instead of the fixture's window, so the window
    // must also have registered itself there.
    game::IVehicleWindow::current->Get()->OnEnterVehicleMode(c.kind);
    EXPECT_EQ(ShownPanels(), c.panels);
    // The button's own flag is read because the walking panel that holds it is hidden in these
    // cases, and a hidden parent would mask the answer.
    EXPECT_EQ(Control(kCameraButton)->ActiveSelf(), c.cameraButtonAfterHidden);
}

// The name field becomes part of the gtest test name, so it must be unique here and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Window, EveryVehicleKind,
    ::testing::Values(ModeCase{"CarDriver", game::VehicleType::Car, "", true},
                      ModeCase{"Moto", game::VehicleType::Moto, "", true},
                      ModeCase{"Heli", game::VehicleType::Heli, "HeliControlsPanel", true},
                      // The aeroplane and the horse keep the camera button as walking left it.
                      ModeCase{"Plane", game::VehicleType::Plane, "PlaneControlsPanel", false},
                      ModeCase{"Horse", game::VehicleType::Horse, "HorseControlsPanel", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The other half of the Plane case above: walking switches the button on and the aeroplane leaves
// it on, as there it leaves it off.
TEST_F(VehiclePanels, AfterWalkingThePlaneKeepsTheCameraButtonShown) {
    window->OnEnterPlayerMode();
    window->OnEnterVehicleMode(game::VehicleType::Plane);
    EXPECT_TRUE(Control(kCameraButton)->ActiveSelf());
}

// Both car entries pass the same vehicle type; only the seat taken before them differs, so the
// window has to look the seat up itself.
TEST_F(VehiclePanels, ACarDriverGetsTheDrivingControlsAndAPassengerOnlyTheLeaveButton) {
    SitIn(true);
    window->OnEnterVehicleMode(game::VehicleType::Car);
    SitIn(false);
    window->OnEnterVehicleMode(game::VehicleType::Car);
    EXPECT_EQ(car.calls, (std::vector<std::string>{"driver", "passenger"}));
    // The passenger cannot choose the view.
    EXPECT_FALSE(Control(kCameraButton)->ActiveSelf());
    // The seat is still the passenger's from the last SitIn, yet a moto is expected to give the
    // driver's controls and the camera button.
    window->OnEnterVehicleMode(game::VehicleType::Moto);
    EXPECT_EQ(car.calls.back(), "driver");
    EXPECT_TRUE(Control(kCameraButton)->ActiveSelf());
}

// Three vehicle modes are entered in a row with no walking between them, so the walking mode has
// to clear up after all of them and not just after the last.
TEST_F(VehiclePanels, GettingOutBringsBackTheWalkingControlsAndHidesEveryVehiclePanel) {
    for (auto kind : {game::VehicleType::Heli, game::VehicleType::Plane, game::VehicleType::Horse})
        window->OnEnterVehicleMode(kind);
    // The get-in button is switched on and the camera button off, the opposite of what walking
    // should leave, so both checks below need a real change.
    window->ShowGetInCarBtn(true);
    Control(kCameraButton)->SetActive(false);
    window->OnEnterPlayerMode();
    EXPECT_EQ(ShownPanels(), "PlayerControlsPanel");
    EXPECT_FALSE(Control("MainUI/PlayerControlsPanel/GetIn")->ActiveSelf());
    EXPECT_TRUE(Control(kCameraButton)->ActiveSelf());
    // A single "walk" also shows that the helicopter, aeroplane and horse modes made no call to
    // the car controls.
    EXPECT_EQ(car.calls, std::vector<std::string>{"walk"});
}

// Each panel is switched on by hand with no mode entered, so this checks how the panel is built:
// its GetOut button is active as soon as the panel is. It is switched off again before the next
// one.
TEST_F(VehiclePanels, EveryVehiclePanelHasAGetOutButtonThatLeavesTheVehicle) {
    for (const char* panel : {"HeliControlsPanel", "PlaneControlsPanel", "HorseControlsPanel"}) {
        Control(std::string("MainUI/") + panel)->SetActive(true);
        EXPECT_TRUE(Shown(std::string("MainUI/") + panel + "/GetOut")) << panel;
        Control(std::string("MainUI/") + panel)->SetActive(false);
    }
}

// The corner is checked before the seat is taken as well, so its absence at the wheel is known to
// come from the car mode.
TEST_F(VehiclePanels, TheWeaponCornerGoesAtTheWheelAndComesBackOnFoot) {
    EXPECT_TRUE(Shown("MainUI/WeaponSelectionWidget"));
    SitIn(true);
    window->OnEnterVehicleMode(game::VehicleType::Car);
    EXPECT_FALSE(Shown("MainUI/WeaponSelectionWidget"));
    window->OnEnterPlayerMode();
    EXPECT_TRUE(Shown("MainUI/WeaponSelectionWidget"));
}

struct SeatCase {
    const char* name;
    game::VehicleType kind;
    const char* panel;
    const char* drivingButton;  // one of the buttons only the driver gets
};

class EveryFlyingOrRiddenKind : public VehiclePanels,
                                public ::testing::WithParamInterface<SeatCase> {};

// The driver goes first and the passenger second in the same window, so the second half also
// proves that the driving buttons are taken away again. They sit under the panel's Driving child,
// while GetOut sits directly under the panel and stays for both seats.
TEST_P(EveryFlyingOrRiddenKind, TheDriverGetsTheDrivingButtonsAndAPassengerOnlyGetOut) {
    const SeatCase& c = GetParam();
    const std::string panel = std::string("MainUI/") + c.panel;
    SitIn(true);
    window->OnEnterVehicleMode(c.kind);
    EXPECT_TRUE(Shown(panel + "/Driving/" + c.drivingButton));
    EXPECT_TRUE(Shown(panel + "/GetOut"));
    window->OnEnterPlayerMode();
    SitIn(false);
    window->OnEnterVehicleMode(c.kind);
    EXPECT_FALSE(Shown(panel + "/Driving/" + c.drivingButton));
    EXPECT_TRUE(Shown(panel + "/GetOut"));
}

INSTANTIATE_TEST_SUITE_P(
    Window, EveryFlyingOrRiddenKind,
    ::testing::Values(SeatCase{"Heli", game::VehicleType::Heli, "HeliControlsPanel", "EngineUp"},
                      SeatCase{"Plane", game::VehicleType::Plane, "PlaneControlsPanel", "EngineUp"},
                      SeatCase{"Horse", game::VehicleType::Horse, "HorseControlsPanel",
                               "Accelerate"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each seat shows at most one camera button, the one of the panel the player sees; the real car
// controls of the template show the car's only to its driver.
struct CameraButtonCase {
    const char* what;
    std::optional<game::VehicleType> kind;  // none: on foot
    bool driver;
    // Null means that no camera button may show in this seat.
    const char* button;  // the camera button shown, or none
};

// Built on the plain seated fixture and not on VehiclePanels, since its recorder would replace the
// car controls that decide whether the car's own camera button shows.
class CameraButtonInEverySeat : public SeatedWindowTest,
                                public ::testing::WithParamInterface<CameraButtonCase> {
protected:
    void TearDown() override {
        // The fake switcher is local to the test body and already gone here, so the static pointer
        // is cleared before the base tear-down runs.
        game::ICarOrPlayerSwitcher::current = nullptr;
        SeatedWindowTest::TearDown();
    }
};

TEST_P(CameraButtonInEverySeat, ShowsTheButtonOfItsPanelAndItTogglesTheView) {
    const CameraButtonCase& c = GetParam();
    FakeSwitcher switcher;
    game::ICarOrPlayerSwitcher::current = engine::Ref<game::ICarOrPlayerSwitcher>(&switcher);
    if (c.kind) {
        SitIn(c.driver);
        window->OnEnterVehicleMode(*c.kind);
    } else {
        window->OnEnterPlayerMode();
    }
    Step();
    // Every camera button that shows is collected and the whole list compared, so a second one
    // showing fails the test just as a missing one does.
    std::vector<std::string> shown;
    for (const char* button : {"MainUI/PlayerControlsPanel/CameraMode",
                               "MainUI/CarControlsPanel/Driving/CameraMode",
                               "MainUI/HeliControlsPanel/CameraMode"})
        if (Shown(button)) shown.push_back(button);
    EXPECT_EQ(shown, c.button ? std::vector<std::string>{c.button} : std::vector<std::string>{});
    // With no button expected there is nothing to tap; the comparison above was the whole test.
    if (!c.button) return;
    Click(c.button);
    EXPECT_EQ(switcher.toggled, 1);
}

// In the plane and horse cases the walking panel's button may still be active by its own flag, but
// its panel is hidden, so it does not count as shown.
INSTANTIATE_TEST_SUITE_P(
    Window, CameraButtonInEverySeat,
    ::testing::Values(
        CameraButtonCase{"on foot", std::nullopt, false, "MainUI/PlayerControlsPanel/CameraMode"},
        CameraButtonCase{"car driver", game::VehicleType::Car, true,
                         "MainUI/CarControlsPanel/Driving/CameraMode"},
        CameraButtonCase{"car passenger", game::VehicleType::Car, false, nullptr},
        CameraButtonCase{"moto", game::VehicleType::Moto, true,
                         "MainUI/CarControlsPanel/Driving/CameraMode"},
        CameraButtonCase{"heli pilot", game::VehicleType::Heli, true,
                         "MainUI/HeliControlsPanel/CameraMode"},
        // The helicopter camera has its own first-person view for any seat.
        CameraButtonCase{"heli passenger", game::VehicleType::Heli, false,
                         "MainUI/HeliControlsPanel/CameraMode"},
        // The aeroplane and horse cameras have no second view.
        CameraButtonCase{"plane pilot", game::VehicleType::Plane, true, nullptr},
        CameraButtonCase{"horse rider", game::VehicleType::Horse, true, nullptr}),
    testsupport::NamedByWhat<CameraButtonCase>);

// ---- the scope ---------------------------------------------------------------------------------

TEST_F(WindowTest, TheScopeOverlayShowsOnlyWhileTheSniperZoomIsOn) {
    EXPECT_FALSE(Shown("MainUI/SniperAimPanel"));
    game::IVehicleWindow::current->Get()->OnEnterSniperMode(true);
    EXPECT_TRUE(Shown("MainUI/SniperAimPanel"));
    // The crosshair stays visible over the scope.
    EXPECT_TRUE(Shown("MainUI/Crosshair"));
    window->OnEnterSniperMode(false);
    EXPECT_FALSE(Shown("MainUI/SniperAimPanel"));
}

// The scope is never switched off by a call here. Only the player's crash event is raised, so the
// window must be listening to it and close the overlay itself.
TEST_F(WindowTest, DyingInTheScopeTakesTheOverlayAway) {
    window->OnEnterSniperMode(true);
    player->PlayerCrashed.Invoke(player);
    EXPECT_FALSE(Shown("MainUI/SniperAimPanel"));
}

// ---- the clock ---------------------------------------------------------------------------------

struct ClockCase {
    const char* name;
    double seconds;
    const char* text;
};

class MatchClock : public ::testing::TestWithParam<ClockCase> {};

// ClockText needs no open window. Seconds are cut, not rounded, so 59.9 reads 59; 125 is 2 x 60 +
// 5 and reads 02 : 05. Minutes wrap at 60, so 3630 s, which is 60 minutes 30, reads 00 : 30, and a
// negative span reads as zero.
TEST_P(MatchClock, ShowsMinutesAndSecondsOfTheSpan) {
    EXPECT_EQ(game::GameWindow::ClockText(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Window, MatchClock,
                         ::testing::Values(ClockCase{"TwoMinutesFive", 125, "02 : 05'"},
                                           ClockCase{"JustUnderAMinute", 59.9, "00 : 59'"},
                                           // Hours are not shown: an hour reads as nothing.
                                           ClockCase{"AnHour", 3600, "00 : 00'"},
                                           ClockCase{"AnHourAndAHalfMinute", 3630, "00 : 30'"},
                                           ClockCase{"Zero", 0, "00 : 00'"},
                                           ClockCase{"PastTheEnd", -3, "00 : 00'"}),
                         [](const auto& info) { return std::string(info.param.name); });

class ClockInMode : public ModeWindowTest {
protected:
    std::string Clock() { return window->timelLabel->GetText(); }
};

TEST_F(ClockInMode, PvPCountsDownTheTimeLeftInThePeriod) {
    // The fraction leaves room for a frame's time to come off: 125.4 less 1/60 s still cuts to
    // 125.
    match->TimeUntilTheEndOfLevel = 125.4;
    Step();
    EXPECT_EQ(Clock(), "02 : 05'");
    match->TimeUntilTheEndOfLevel = 59.9;
    Step();
    EXPECT_EQ(Clock(), "00 : 59'");
    EXPECT_TRUE(Shown("MainUI/MatchClock/Time"));
}

TEST_F(ClockInMode, SandboxCountsUpFromTheSceneLoad) {
    // The window is already open and is not reopened, so the clock has to follow the mode while it
    // runs.
    mode = game::GameMode::Sandbox;
    // A countdown would read 02 : 05 from this value, which is why that text is ruled out below.
    match->TimeUntilTheEndOfLevel = 125;
    Step(60 * 3);
    std::string early = Clock();
    Step(60 * 2);
    EXPECT_NE(early, "02 : 05'");
    EXPECT_LT(early, Clock());  // zero-padded text orders as the time does
}

TEST_F(ClockInMode, ZombieSurvivalHasNoClock) {
    mode = game::GameMode::ZombieSurvival;
    // The set-up opened the window in another mode, so it is opened afresh for the survival mode
    // to apply from the start.
    ReopenWindow();
    EXPECT_FALSE(Shown("MainUI/MatchClock/Time"));
}

// ---- chat rows ---------------------------------------------------------------------------------

TEST_F(WindowTest, ChatLinesFillTheRowsFromTheTopAndHideTheRest) {
    // An assertion that stops the test, because the lines below index into this list.
    ASSERT_EQ(window->chatLines.size(), 5u);
    // Three lines for five rows: line i goes to row i, so the empty second line leaves a gap and
    // the third does not move up.
    window->SetChatText({"Ann: hi", "", "Bob killed Ann"});
    auto row = [&](int i) { return Shown("MainUI/ChatLines/Row" + std::to_string(i)); };
    auto line = [&](int i) { return window->chatLines[i]->GetText(); };
    EXPECT_TRUE(row(0));
    EXPECT_EQ(line(0), "Ann: hi");
    EXPECT_FALSE(row(1));  // an empty line hides its row
    EXPECT_TRUE(row(2));
    EXPECT_EQ(line(2), "Bob killed Ann");
    EXPECT_FALSE(row(3));
    EXPECT_FALSE(row(4));
    // A shorter list must also clean up after a longer one: row 2 is hidden and its old text is
    // emptied.
    window->SetChatText({"only one"});
    EXPECT_TRUE(row(0));
    EXPECT_FALSE(row(2));
    EXPECT_EQ(line(2), "");
}

TEST_F(WindowTest, TheChatButtonTogglesTheChatBox) {
    // The test supplies its own chat box, hidden at first, so the first press must show it and the
    // second hide it.
    engine::Entity* box = world.CreateEntity("ChatBox", &window->GetTransform());
    box->SetActive(false);
    window->ChatWidget = box;
    window->OnOpenChatBtn();
    EXPECT_TRUE(box->ActiveSelf());
    window->OnOpenChatBtn();
    EXPECT_FALSE(box->ActiveSelf());
}

// ---- effects -----------------------------------------------------------------------------------

TEST_F(WindowTest, TheRedFlashRisesOverPointFourSecondsFallsAgainAndHides) {
    engine::CanvasGroup* red = window->redDamagePanel.Get();
    ASSERT_NE(red, nullptr);
    window->ShowRedDamage();
    EXPECT_TRUE(red->GetEntity().ActiveSelf());
    EXPECT_FLOAT_EQ(red->alpha, 0);
    // 13 frames are about 0.217 s of the 0.4 s rise, which gives 0.54 and falls within the
    // tolerance. The next 12 bring it to 0.417 s, at the top.
    Step(13);  // 0.2 s in
    EXPECT_NEAR(red->alpha, 0.5f, 0.06f);
    Step(12);  // at the top
    EXPECT_NEAR(red->alpha, 1.0f, 0.06f);
    Step(12);  // half way down
    EXPECT_NEAR(red->alpha, 0.5f, 0.1f);
    EXPECT_TRUE(red->GetEntity().ActiveSelf());
    // 53 frames in all, about 0.88 s, is past the 0.4 s up and 0.4 s down, so the alpha is exactly
    // zero and the panel has switched itself off.
    Step(16);
    EXPECT_FLOAT_EQ(red->alpha, 0);
    EXPECT_FALSE(red->GetEntity().ActiveSelf());
}

TEST_F(WindowTest, TheRespawnVeilRisesHoldsAndGoesAsItsFadeOutStarts) {
    game::RespawnFadePanel* veil = window->respawnPanel.Get();
    ASSERT_NE(veil, nullptr);
    engine::Image* white = veil->fadeImg.Get();
    window->ShowRespawnWhiteScreen(false);  // the flag is not consulted
    EXPECT_TRUE(veil->GetEntity().ActiveSelf());
    Step(18);  // 0.3 s: half way up
    EXPECT_NEAR(white->color.a, 0.375f, 0.05f);
    Step(24);  // up and holding
    EXPECT_NEAR(white->color.a, 0.75f, 1e-3f);
    EXPECT_TRUE(veil->GetEntity().ActiveSelf());
    Step(56);  // past the 0.9 s hold
    EXPECT_FALSE(veil->GetEntity().ActiveSelf());
}

TEST_F(WindowTest, TheLocalPlayersRespawnBringsUpTheVeil) {
    game::RespawnFadePanel* veil = window->respawnPanel.Get();
    EXPECT_FALSE(veil->GetEntity().ActiveSelf());
    // Raises the event itself, so this checks that the window listens to the player and not merely
    // that the veil works.
    player->PlayerRespawned.Invoke(player);
    EXPECT_TRUE(veil->GetEntity().ActiveSelf());
}

TEST_F(WindowTest, APanelFadeRunsFromWhereItIsToItsEndExactly) {
    engine::CanvasGroup* group = window->redDamagePanel.Get();
    group->alpha = 0.2f;
    // A start of -1 means from the present alpha. From 0.2 to 1 in 0.5 s, the half-way point at 15
    // frames is 0.6.
    window->ShowPanel(group, 0.5f, -1, 1);
    Step(15);  // 0.25 s
    EXPECT_NEAR(group->alpha, 0.6f, 0.04f);
    Step(20);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // A start of zero or more is used as given, though the alpha now stands at 1. One frame is
    // 1/30 of the fade, so it reads about 0.483.
    window->ShowPanel(group, 0.5f, 0.5f, 0);
    Step();
    EXPECT_LT(group->alpha, 0.5f);
    EXPECT_GT(group->alpha, 0.4f);
}

TEST_F(WindowTest, APanelSlideEndsExactlyAtItsEnd) {
    auto* rect = Control("PausePanel/Box")->GetComponent<engine::RectTransform>();
    // The arguments are start, end and seconds. Half way is -100, and one frame moves the panel
    // about 6.7, so the tolerance of 8 allows for a single frame. After 35 frames, past the 0.5 s,
    // it must rest on the end without overshooting.
    window->AnimatePanel(rect, {0, -200, 0}, {0, 0, 0}, 0.5f);
    Step(15);
    EXPECT_NEAR(rect->AnchoredPosition().y, -100, 8);
    Step(20);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0);
}

// ---- the end of a period -----------------------------------------------------------------------

struct TableCase {
    const char* name;
    game::GameMode mode;
    bool pvpTable;
    bool teamTable;
};

class ResultTables : public ModeWindowTest, public ::testing::WithParamInterface<TableCase> {
protected:
    void SetUp() override {
        // Set before the base set-up so that the window is opened in the mode under test.
        mode = GetParam().mode;
        ModeWindowTest::SetUp();
    }
};

// The playing interface goes in each of these modes, even the sandbox, which has no table to show
// in its place. Continuing must bring it back and leave both tables hidden, whichever one was up.
TEST_P(ResultTables, ThePeriodEndShowsTheModesTableAndContinuingTakesItAway) {
    window->OnMatchFinished();
    EXPECT_FALSE(Shown("MainUI"));
    EXPECT_EQ(Shown("FinalTable"), GetParam().pvpTable);
    EXPECT_EQ(Shown("TeamFightFinalTable"), GetParam().teamTable);
    window->OnContinurGame();
    EXPECT_TRUE(Shown("MainUI"));
    EXPECT_FALSE(Shown("FinalTable"));
    EXPECT_FALSE(Shown("TeamFightFinalTable"));
}

INSTANTIATE_TEST_SUITE_P(
    Window, ResultTables,
    ::testing::Values(TableCase{"PvP", game::GameMode::PvP, true, false},
                      TableCase{"TeamFight", game::GameMode::TeamFight, false, true},
                      TableCase{"Sandbox", game::GameMode::Sandbox, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, TheSurvivalPanelShowsWhenAsked) {
    EXPECT_FALSE(Shown("SurvivalEndPanel"));
    window->ShowSurvivalPnel();
    EXPECT_TRUE(Shown("SurvivalEndPanel"));
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// The sandbox's inventory button has a place of its own in the left column: not under the chat
// rows, nor on the chat and players buttons below them.
class SandboxWindow : public ModeWindowTest {
protected:
    void SetUp() override {
        mode = game::GameMode::Sandbox;
        ModeWindowTest::SetUp();
    }
    // Gives the rectangle on the screen, so controls under different parents can be compared
    // directly. A path that finds no control gives an empty rectangle.
    engine::Rect RectOf(const std::string& path) {
        engine::Entity* e = Control(path);
        return e ? e->GetComponent<engine::RectTransform>()->ScreenRect() : engine::Rect{};
    }
};

TEST_F(SandboxWindow, TheInventoryButtonCoversNoChatRowNorAButtonOfTheLeftColumn) {
    // Five lines fill all five rows, so each row shows and takes part in the comparison.
    window->SetChatText({"Ann joined game", "Bob joined game", "Cy joined game", "Di: hi", "Ed: yo"});
    Step();
    const std::string inventory = "MainUI/SandboxInventory/InventoryBtn";
    Control(inventory)->SetActive(true);  // as the sandbox shows it once the player walks
    Step();
    engine::Rect button = RectOf(inventory);
    // The paths of the covered controls are collected, so a failure names them. Hidden controls
    // are passed over, as nothing can be covered there.
    std::vector<std::string> covered;
    for (int i = 0; i < 5; ++i) {
        std::string row = "MainUI/ChatLines/Row" + std::to_string(i);
        if (Shown(row) && RectOf(row).Overlaps(button)) covered.push_back(row);
    }
    for (const char* other : {"MainUI/ChatButton", "MainUI/PlayersButton"})
        if (Shown(other) && RectOf(other).Overlaps(button)) covered.push_back(other);
    EXPECT_EQ(covered, std::vector<std::string>{});
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

class SandboxItemWindow : public SandboxWindow {
protected:
    void SetUp() override {
        SandboxWindow::SetUp();
        // As the sandbox shows its inventory once the player walks.
        Control("MainUI/SandboxInventory")->SetActive(true);
        // The button lies under SandboxInventory, so both must be active before it can show and
        // take a tap.
        Control(kInventoryButton)->SetActive(true);
        Step();
    }
    const std::string kInventoryButton = "MainUI/SandboxInventory/InventoryBtn";
    const std::string kItemWindow = "MainUI/SandboxInventory/Window";
};

// The crosshair is checked before the window opens too, so its absence is known to come from the
// open window. Its outline is a separate control and must go and return with it.
TEST_F(SandboxItemWindow, TheCrosshairGoesWhileTheItemWindowIsOpenAndComesBackWhenItCloses) {
    ASSERT_TRUE(Shown("MainUI/Crosshair"));
    Click(kInventoryButton);
    Step();
    ASSERT_TRUE(Shown(kItemWindow));
    EXPECT_FALSE(Shown("MainUI/Crosshair"));
    EXPECT_FALSE(Shown("MainUI/CrosshairOutline"));
    Click(kItemWindow + "/Close");
    Step();
    ASSERT_FALSE(Shown(kItemWindow));
    EXPECT_TRUE(Shown("MainUI/Crosshair"));
    EXPECT_TRUE(Shown("MainUI/CrosshairOutline"));
}

// The seat is taken with the item window still open, so entering the vehicle has to shut it as
// well as hide the button. Walking again restores only the button.
TEST_F(SandboxItemWindow, ASeatTakesTheInventoryAwayAndGettingOutBringsItsButtonBack) {
    Click(kInventoryButton);
    Step();
    ASSERT_TRUE(Shown(kItemWindow));
    window->OnEnterVehicleMode(game::VehicleType::Heli);
    Step();
    EXPECT_FALSE(Shown(kInventoryButton));
    EXPECT_FALSE(Shown(kItemWindow));
    window->OnEnterPlayerMode();
    Step();
    EXPECT_TRUE(Shown(kInventoryButton));
    EXPECT_FALSE(Shown(kItemWindow)) << "the window stays shut until asked for";
}

// The open window lies over the rest of the interface: a button under it neither shows through
// nor takes the tap.
TEST_F(SandboxItemWindow, TheOpenWindowCoversThePlayersButtonBelowIt) {
    Control("MainUI/PlayersButton")->SetActive(true);
    Click(kInventoryButton);
    Step();
    ASSERT_TRUE(Shown(kItemWindow));
    engine::Rect players = Control("MainUI/PlayersButton")->GetComponent<engine::RectTransform>()->ScreenRect();
    // The test rests on this: if the two did not overlap, a tap could not tell which of them lies
    // on top.
    ASSERT_TRUE(RectOf(kItemWindow).Overlaps(players));
    // Presses at the centre of the shared area by position instead of clicking a named control, so
    // the interface itself decides what is hit. If the window spanned x 100 to 300 and the button
    // 250 to 400, the tap would land at 275.
    MouseDown(RectOf(kItemWindow).Intersect(players).Center());
    MouseUp(RectOf(kItemWindow).Intersect(players).Center());
    EXPECT_FALSE(Shown("KickOutWindow/Window"));
}

}  // namespace
}  // namespace uitest
