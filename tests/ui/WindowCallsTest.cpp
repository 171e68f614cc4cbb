// What the match, the character and its cameras ask of the window: the crosshair colour and
// aim point, the damage vignette, the health bar, the waiting, connection and pause panels, the
// last enemy's name and the frag counters.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"

namespace uitest {
namespace {

using engine::Color;

// Alpha is left out on purpose: a test that cares about it compares it by itself, as the crosshair
// test does with the ring.
void ExpectColour(const Color& c, float r, float g, float b) {
    EXPECT_NEAR(c.r, r, 1e-4f);
    EXPECT_NEAR(c.g, g, 1e-4f);
    EXPECT_NEAR(c.b, b, 1e-4f);
}

// One object has to answer for three interfaces and the static instance. After Destroy a Step is
// run before the interfaces are read again, and each must then give null rather than the old
// window.
TEST_F(WindowTest, RegistersAsTheWindowOfTheMatchTheCharacterAndThePauseKey) {
    EXPECT_EQ(game::IGameWindow::current->Get(), window);
    EXPECT_EQ(game::ICharacterWindow::current->Get(), window);
    EXPECT_EQ(game::IPauseMenu::current->Get(), window);
    EXPECT_EQ(game::GameWindow::instance.Get(), window);
    EXPECT_EQ(window->gameInputController.Get(), input);
    engine::Destroy(&window->GetEntity());
    Step();
    EXPECT_EQ(game::IGameWindow::current->Get(), nullptr);
    EXPECT_EQ(game::ICharacterWindow::current->Get(), nullptr);
    EXPECT_EQ(game::IPauseMenu::current->Get(), nullptr);
}

// Ring and dot have to change together, and only in colour: the ring's alpha is noted first and
// must come through the change to red untouched. Red is asked for through the character's
// interface and grey through the window itself, so both ways in are covered.
TEST_F(WindowTest, TheCrosshairTurnsRedOnAnEnemyAndGreyAgain) {
    engine::Image* ring = window->AimSprite.Get();
    auto* dot = Control("MainUI/Crosshair/Dot")->GetComponent<engine::Image>();
    ExpectColour(ring->color, 0.8f, 0.8f, 0.8f);
    float ringAlpha = ring->color.a;
    game::ICharacterWindow::current->Get()->HighlightAim();
    ExpectColour(ring->color, 0.8f, 0, 0);
    ExpectColour(dot->color, 0.8f, 0, 0);
    EXPECT_FLOAT_EQ(ring->color.a, ringAlpha);
    window->DeHighlightAim();
    ExpectColour(ring->color, 0.8f, 0.8f, 0.8f);
    ExpectColour(dot->color, 0.8f, 0.8f, 0.8f);
}

// On the 1280 x 720 screen the centre is (640, 360). Anchored positions grow upwards while the aim
// point is counted downwards, so an offset of (30, 100) gives x = 640 + 30 = 670 and y = 360 - 100
// = 260.
TEST_F(WindowTest, TheAimPointIsTheCrosshairCountedFromTheTopOfTheScreen) {
    engine::Vec2 centre = window->AimScreenPosition();
    EXPECT_FLOAT_EQ(centre.x, 640);
    EXPECT_FLOAT_EQ(centre.y, 360);
    // Raised 100 pixels on the screen, it lies 100 pixels nearer the top.
    window->AimSprite->GetRectTransform()->SetAnchoredPosition({30, 100});
    engine::Vec2 raised = window->AimScreenPosition();
    EXPECT_FLOAT_EQ(raised.x, 670);
    EXPECT_FLOAT_EQ(raised.y, 260);
}

// The steps add up within one flash: 28 frames reach about half of the 0.96 peak, 56 reach the
// peak, and by 76 the fade out is done. Changing one Step count moves the later checks too. The
// entity must end inactive, not merely transparent.
TEST_F(WindowTest, TheDamageVignetteFadesInAndOutAndHides) {
    engine::Image* vignette = window->damageFXPanel.Get();
    EXPECT_FALSE(vignette->GetEntity().ActiveSelf());
    window->ShowDamageFX();
    EXPECT_TRUE(vignette->GetEntity().ActiveSelf());
    Step(28);  // about 0.47 s: half way in
    EXPECT_NEAR(vignette->color.a, 0.48f, 0.05f);
    Step(28);  // 0.93 s: at its height
    EXPECT_NEAR(vignette->color.a, 0.96f, 0.03f);
    EXPECT_TRUE(vignette->GetEntity().ActiveSelf());
    Step(20);  // the 0.3 s fade out is over
    EXPECT_FLOAT_EQ(vignette->color.a, 0);
    EXPECT_FALSE(vignette->GetEntity().ActiveSelf());
}

// The second flash begins 40 frames after the first. At frame 76 the first one ends and switches
// the panel off, although the second is only 36 frames old and still running. At frame 136 the
// second is over as well, and the alpha must be back at 0. The last call checks that a later flash
// can still bring the panel up.
TEST_F(WindowTest, EveryFlashHidesTheVignetteWhenItEnds) {
    engine::Image* vignette = window->damageFXPanel.Get();
    window->ShowDamageFX();
    Step(40);
    window->ShowDamageFX();  // the second flash starts from where the first one is
    EXPECT_TRUE(vignette->GetEntity().ActiveSelf());
    Step(36);  // the first flash is over, and hid the vignette
    EXPECT_FALSE(vignette->GetEntity().ActiveSelf());
    Step(60);  // so is the second
    EXPECT_FALSE(vignette->GetEntity().ActiveSelf());
    EXPECT_FLOAT_EQ(vignette->color.a, 0);
    window->ShowDamageFX();
    EXPECT_TRUE(vignette->GetEntity().ActiveSelf());
}

// The expected shift is 224 * hitPoints / 70, with 70 as the fixture character's full health: 35
// gives 112 and 14 gives 44.8. Full health pushes the cover right off the bar, and zero leaves it
// covering the whole bar.
struct HealthCase {
    float hitPoints;
    float coverShift;  // the bar is 224 wide
};

class HealthBar : public WindowTest, public ::testing::WithParamInterface<HealthCase> {};

// Only x may move; the height is noted beforehand so that a change in y would show up.
TEST_P(HealthBar, TheCoverSlidesOffByTheShareOfHealthLeft) {
    engine::Entity* cover = Control("MainUI/HipPointsWidget/Bar/DarkBack");
    float y = cover->GetTransform().LocalPosition().y;
    window->UpdateHP(GetParam().hitPoints);
    EXPECT_NEAR(cover->GetTransform().LocalPosition().x, GetParam().coverShift, 1e-3f);
    EXPECT_FLOAT_EQ(cover->GetTransform().LocalPosition().y, y);
    // The caption is the template's own.
    auto* caption = Control("MainUI/HipPointsWidget/Caption")->GetComponent<engine::Text>();
    EXPECT_EQ(caption->GetText(), "HP");
}

INSTANTIATE_TEST_SUITE_P(Window, HealthBar,
                         ::testing::Values(HealthCase{70, 224}, HealthCase{35, 112},
                                           HealthCase{14, 44.8f}, HealthCase{0, 0}));

// With the maximum raised to 100, 50 points are again half, so the shift is 224 * 50 / 100 = 112.
// A bar that kept counting from 70 would give 160.
TEST_F(WindowTest, FullHealthIsTheLocalCharactersMaximum) {
    player->playerInfo.max_hp = 100;
    window->UpdateHP(50);
    EXPECT_NEAR(Control("MainUI/HipPointsWidget/Bar/DarkBack")->GetTransform().LocalPosition().x,
                112, 1e-3f);
}

TEST_F(WindowTest, AtHalfHealthHalfTheBarIsUncovered) {
    // Drawn: the cover is clipped by the bar, so the coloured part is what the cover uncovers.
    window->UpdateHP(35);
    // A frame is run before the screen rectangles are read. With 35 of 70 points left, the cover's
    // left edge should lie half a bar width to the right of the bar's own.
    Step();
    engine::Rect bar =
        Control("MainUI/HipPointsWidget/Bar")->GetComponent<engine::RectTransform>()->ScreenRect();
    engine::Rect cover = Control("MainUI/HipPointsWidget/Bar/DarkBack")
                             ->GetComponent<engine::RectTransform>()
                             ->ScreenRect();
    EXPECT_NEAR(cover.x - bar.x, bar.width / 2, 0.5f);
}

TEST_F(WindowTest, TheWaitingPanelGoesWhenACharacterHasStarted) {
    // The fixture's character has started already: the panel is up again as for a newcomer.
    Control("WaitingOtherPlayersPanel")->SetActive(true);
    window->HideWaitingForOtherPlayersPanel();
    EXPECT_FALSE(Shown("WaitingOtherPlayersPanel"));
}

// The fixture has already taken this panel down, so it is raised again first. Each message is
// added with a line break in front of it, which is why the expected text opens with an empty line.
TEST_F(WindowTest, TheConnectionPanelShowsTheLogUntilThePlayerExists) {
    engine::Entity* panel = Control("NetworkConnectionPanel");
    panel->SetActive(true);
    window->PrintNetworkLog("Joining the room");
    window->PrintNetworkLog("Joined");
    EXPECT_EQ(window->NetworkConnectionLog->GetText(), "\nJoining the room\nJoined");
    game::IGameWindow::current->Get()->HideNetworkConnectionPanel();
    EXPECT_FALSE(panel->ActiveSelf());
}

// Key runs a frame after each change, so the press and the release are seen in separate frames and
// the panel can be checked between them.
TEST_F(WindowTest, EscapeOpensThePausePanelAndContinueClosesIt) {
    EXPECT_FALSE(Shown("PausePanel"));
    Key(engine::KeyCode::Escape, true);
    EXPECT_FALSE(Shown("PausePanel"));  // on release
    Key(engine::KeyCode::Escape, false);
    EXPECT_TRUE(Shown("PausePanel"));
    Click("PausePanel/Box/Continue");
    EXPECT_FALSE(Shown("PausePanel"));
}

TEST_F(WindowTest, TheLastEnemyNameShowsOnlyOnceThereIsOne) {
    EXPECT_FALSE(Shown("MainUI/YourLastEnemyName"));
    window->SetYourLastEnemyName("Bob");
    EXPECT_TRUE(Shown("MainUI/YourLastEnemyName"));
    EXPECT_EQ(window->YourLastEnemyNameLabel->GetText(), "Bob");
}

// Shown looks at the whole chain of parents, so this holds whether the button itself or a panel
// above it is switched off.
TEST_F(WindowTest, TheMatchEndTakesTheControlsAwayUntilThePlayerContinues) {
    window->OnMatchFinished();
    EXPECT_FALSE(Shown("MainUI/PlayerControlsPanel/Shoot"));
    window->OnContinurGame();
    EXPECT_TRUE(Shown("MainUI/PlayerControlsPanel/Shoot"));
}

// With no panel to show, the call must leave the main interface up and write a log line; hiding
// the interface first would leave the player with neither.
TEST_F(WindowTest, WithoutATeamPanelTheControlsStayWhileTheSideIsChosen) {
    window->teamSelectionPanel = nullptr;
    window->ShowTeamJoiningPanel();
    EXPECT_TRUE(Shown("MainUI"));
    EXPECT_TRUE(world.Logs().Contains("no team selection panel"));
}

// Frags returns a plain field, so a test can set the count directly without playing out any kills.
class Scorer : public chartest::TestLife {
    TR_COMPONENT(Scorer, chartest::TestLife)
public:
    int frags = 0;
    static void Reflect(engine::TypeBuilder<Scorer>&) {}
    int Frags() const override { return frags; }
};
TR_REGISTER_COMPONENT(Scorer)

class FragCounter : public ModeWindowTest {
protected:
    void SetUp() override {
        mode = game::GameMode::TeamFight;
        ModeWindowTest::SetUp();
    }
    // Takes a path below FragsWidget, which must lead to an entity with a Text.
    std::string Count(const std::string& path) {
        return Control("MainUI/FragsWidget/" + path)->GetComponent<engine::Text>()->GetText();
    }
};

TEST_F(FragCounter, TeamFightShowsBothScoresAsTheyArrive) {
    // The side is chosen: the main interface is back.
    window->HideTeamJoiningPanel();
    EXPECT_FALSE(Shown("MainUI/FragsWidget/DeathMatchPanel"));
    EXPECT_TRUE(Shown("MainUI/FragsWidget/TeamFightPanel"));
    // The scores are in team order, the first for TeamA and the second for TeamB. Two different
    // numbers are used so that swapped labels would fail.
    match->teamScores = {3, 5};
    window->UpdateFragsCount();
    EXPECT_EQ(Count("TeamFightPanel/TeamA"), "3");
    EXPECT_EQ(Count("TeamFightPanel/TeamB"), "5");
}

// SetUp has opened a TeamFight window, so the mode is changed and the window made anew before the
// panels are checked. The match outlives the reopening, so its OurPlayer can be replaced
// afterwards.
TEST_F(FragCounter, PvPShowsTheLocalPlayersFrags) {
    mode = game::GameMode::PvP;
    ReopenWindow();
    EXPECT_TRUE(Shown("MainUI/FragsWidget/DeathMatchPanel"));
    EXPECT_FALSE(Shown("MainUI/FragsWidget/TeamFightPanel"));
    // A character with frags to its name stands in for the local player.
    auto* scorer = player->GetEntity().AddComponent<Scorer>();
    scorer->frags = 4;
    match->OurPlayer = scorer;
    game::IGameWindow::current->Get()->UpdateFragsCount();
    EXPECT_EQ(Count("DeathMatchPanel/Count"), "4");
}

// Neither panel may stay up, so a mode without a counter has to hide both.
TEST_F(FragCounter, SandboxShowsNoCounter) {
    mode = game::GameMode::Sandbox;
    ReopenWindow();
    EXPECT_FALSE(Shown("MainUI/FragsWidget/DeathMatchPanel"));
    EXPECT_FALSE(Shown("MainUI/FragsWidget/TeamFightPanel"));
}

}  // namespace
}  // namespace uitest
