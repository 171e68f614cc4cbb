// The HUD of the window's template: name tags over the other players (made once each, shown
// only while in sight, off screen behind the camera or when dead, coloured by team, gone with
// their player), the weapon corner's rounds, icon and gun list, the car's armour strip, the world
// health bar and the minimap camera.
#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"
#include "core/GameConfigData.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "ui/HPBar.h"
#include "ui/HUDInfo.h"
#include "ui/HUDManager.h"
#include "ui/MiniMapCamera.h"
#include "ui/PlayerUIHUD.h"
#include "ui/WeaponSelectionWidget.h"

namespace uitest {
namespace {

using engine::Vec3;

// Puts a main camera behind the local player and gives the tests the steps of a tag's life:
// `Other` makes a second character, `Join` announces it to the match, `InSight` keeps its tag
// showing, and `Tags` and `TagAt` read the result from the HUD manager. Tags are looked up by
// network view id, so each character in a test needs an id of its own.
class NameTags : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        engine::Entity* cam = world.CreateEntity("Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<engine::Camera>();
        cam->GetTransform().SetPosition({0, 2, -5});  // behind the local player, looking +z
        manager = game::HUDManager::instance;
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        // The mode source is static and would outlive the test, so it is cleared for tests that
        // never set one.
        game::GameConfigData::gameModeSource = nullptr;
        WindowTest::TearDown();
    }
    // Another player in the room, `viewId` its network view.
    game::CharacterMotor* Other(Vec3 at, int viewId, const std::string& name,
                                game::TeamID team = game::TeamID::None) {
        // The order matters: the view id is there before the first frame, while the name and team
        // are written after it, so that the character's start cannot overwrite them.
        game::CharacterMotor* other = Spawn(at);
        other->GetEntity().AddComponent<engine::NetworkView>()->viewId = viewId;
        Step();  // started: what it was made with is in place
        other->playerInfo.name = name;
        other->myTeam = team;
        return other;
    }
    // A join reaches the HUD by two routes, the list of other players and the event, and this uses
    // both. Call it after `Other` has set the name and team.
    void Join(game::CharacterMotor* other) {
        match->OtherPlayers.emplace_back(LifeOf(other));
        game::GameController::NewPlayerJoined->Invoke(LifeOf(other));
    }
    // Stamps the character as aimed at right now, so that a test about place or health does not
    // depend on a line of sight. The stamp soon runs out, so it is given just before the frame
    // whose result is read.
    void InSight(game::CharacterMotor* other) {
        other->lastAtGunPointTime = engine::Time::TimeSinceStart();
    }
    // Counts the tags that exist, hidden ones included.
    int Tags() const { return static_cast<int>(manager->huds.size()); }
    // The tag must exist already, since the result of the lookup is used unchecked.
    engine::Vec2 TagAt(int viewId) {
        return manager->TagOf(viewId)->rectTransform->AnchoredPosition();
    }
    engine::Camera* camera = nullptr;
    game::HUDManager* manager = nullptr;
};

TEST_F(NameTags, AJoinAndTheFirstPassMakeOneTagForAPlayer) {
    game::CharacterMotor* ann = Other({0, 0, 10}, 1001, "Ann");
    Join(ann);  // in OtherPlayers and announced: both start a creation
    // The frames give a second creation time to finish, so a duplicate would be counted.
    Step(3);
    ASSERT_EQ(Tags(), 1);
    game::PlayerUIHUD* tag = manager->TagOf(1001);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->playerName->GetText(), "Ann");
    game::GameController::NewPlayerJoined->Invoke(LifeOf(ann));  // once more
    Step(2);
    EXPECT_EQ(Tags(), 1);
}

TEST_F(NameTags, APlayerWhoJoinedBeforeTheLocalPlayerGetsATagOnceItExists) {
    // The fixture starts with a local player in place; taking it away gives the state of a client
    // whose own character has not appeared yet.
    match->OurPlayer = nullptr;
    game::CharacterMotor* ann = Other({0, 0, 10}, 1001, "Ann");
    Join(ann);
    Step(5);
    EXPECT_EQ(Tags(), 0);
    // The join is not announced again, so the tag must come from the manager still looking through
    // the players it knows, not from the event.
    match->OurPlayer = LifeOf(player);
    Step(2);
    EXPECT_EQ(Tags(), 1);
}

TEST_F(NameTags, InTeamFightNoTagIsMadeUntilTheLocalPlayerHasASide) {
    game::GameConfigData::gameModeSource = [] { return game::GameMode::TeamFight; };
    // Ann has a side and the local player has none, so it is the local player's missing side alone
    // that holds the tag back.
    LifeOf(player)->team = game::TeamID::None;
    Join(Other({0, 0, 10}, 1001, "Ann", game::TeamID::TeamB));
    Step(5);
    EXPECT_EQ(Tags(), 0);
    LifeOf(player)->team = game::TeamID::TeamA;
    Step(2);
    ASSERT_EQ(Tags(), 1);
    // Coloured as the match colours that side.
    engine::Color b = match->GetTeamColor(game::TeamID::TeamB);
    game::PlayerUIHUD* tag = manager->TagOf(1001);
    EXPECT_FLOAT_EQ(tag->playerName->color.r, b.r);
    EXPECT_FLOAT_EQ(tag->playerName->color.b, b.b);
    EXPECT_FLOAT_EQ(tag->hpLine->color.b, b.b);
}

TEST_F(NameTags, AnEnemyBehindAWallLosesItsTagWithinPointOneThreeSeconds) {
    game::CharacterMotor* ann = Other({0, 0, 10}, 1001, "Ann");
    Join(ann);
    Step(2);
    game::PlayerUIHUD* tag = manager->TagOf(1001);
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->GetEntity().ActiveSelf());  // the local player sees Ann
    // The wall stands at z 5, between the local player and Ann at z 10. At 60 frames a second 0.13
    // s is 7.8 frames, so the tag must still show after 6 frames and be hidden after 9.
    Wall({0, 1, 5}, {6, 4, 0.5f});
    Step(6);  // 0.1 s
    EXPECT_TRUE(tag->GetEntity().ActiveSelf());
    Step(3);  // 0.15 s
    EXPECT_FALSE(tag->GetEntity().ActiveSelf());
    EXPECT_EQ(Tags(), 1);  // hidden, not removed
}

TEST_F(NameTags, ATagFloatsOverItsPlayerOnTheScreenAndGoesOffScreenBehindTheCamera) {
    game::CharacterMotor* ann = Other({0, 0, 10}, 1001, "Ann");
    Join(ann);
    Step(2);
    InSight(ann);
    Step();
    engine::Vec2 at = TagAt(1001);
    // The test character has no tag pivot of its own: the tag takes its root.
    ASSERT_EQ(ann->HudPivot(), nullptr);
    Vec3 screen = camera->WorldToScreenPoint(ann->GetTransform().Position());
    EXPECT_NEAR(at.x, screen.x, 0.5f);  // the canvas is at scale 1
    EXPECT_NEAR(at.y, screen.y, 0.5f);
    // Ann and the camera are both at x 0, so the tag has to be in the horizontal middle of the
    // screen.
    EXPECT_NEAR(at.x, 640, 2);
    // The camera is at z -5 looking along +z, so z -10 is behind it. Ann is stamped as in sight
    // again, so that the camera, and not a lost sight, is what moves the tag away.
    ann->GetTransform().SetPosition({0, 0, -10});
    InSight(ann);
    Step();
    // The tag is parked at a fixed place far outside the screen on both axes.
    EXPECT_FLOAT_EQ(TagAt(1001).x, -9900);
    EXPECT_FLOAT_EQ(TagAt(1001).y, -9900);
}

TEST_F(NameTags, ADeadPlayersTagGoesOffScreenAndTheLineFollowsHealth) {
    game::CharacterMotor* ann = Other({0, 0, 10}, 1001, "Ann");
    // With 80 as the most health, the 20 set below is a quarter, and the line must shrink to a
    // quarter of its first width.
    ann->playerInfo.max_hp = 80;
    Join(ann);
    Step(2);
    game::PlayerUIHUD* tag = manager->TagOf(1001);
    // Read before the health changes: `initW` is the width that stands for full health.
    float full = tag->initW;
    ASSERT_GT(full, 0);
    ann->playerInfo.hitPoints = 20;
    InSight(ann);
    Step();
    EXPECT_NEAR(tag->hpLine->GetRectTransform()->Width(), full / 4, 1e-3f);
    EXPECT_GT(TagAt(1001).x, 0);
    ann->playerInfo.hitPoints = 0;
    Step();
    EXPECT_FLOAT_EQ(TagAt(1001).x, -9900);
}

TEST_F(NameTags, ATagGoesWithItsPlayerWhetherItLeavesOrVanishes) {
    game::CharacterMotor* ann = Other({0, 0, 10}, 1001, "Ann");
    game::CharacterMotor* bob = Other({2, 0, 10}, 1002, "Bob");
    Join(ann);
    Join(bob);
    Step(2);
    ASSERT_EQ(Tags(), 2);
    // No frame runs between the event and the count, so the tag has to go at once, inside the
    // event's handler.
    game::GameController::PlayerDisconnected->Invoke(LifeOf(ann));
    EXPECT_EQ(Tags(), 1);
    EXPECT_EQ(manager->TagOf(1001), nullptr);
    // Bob goes without any event, so the manager has to notice for itself that the character no
    // longer exists, and it gets two frames for that.
    engine::Destroy(&bob->GetEntity());
    Step(2);
    EXPECT_EQ(Tags(), 0);
}

// ---- the weapon corner -----------------------------------------------------------------------

TEST_F(WindowTest, TheWeaponCornerShowsTheRoundsTheGunsReport) {
    // The rounds are reported through the interface and not through the window's own type; the
    // check below makes sure that both are the same object.
    game::IWeaponWindow* seam = game::IWeaponWindow::current->Get();
    ASSERT_EQ(seam, window);
    seam->SetAmmoCount(30, 30, 90);
    // Each report carries the whole state, so the second one replaces the first: 27 left of 30 in
    // the magazine, and the 90 untouched.
    seam->SetAmmoCount(27, 30, 90);  // three shots
    auto label = [&](const char* name) {
        return Control(std::string("MainUI/WeaponSelectionWidget/") + name)
            ->GetComponent<engine::Text>()
            ->GetText();
    };
    EXPECT_EQ(label("Ammo"), "27");
    EXPECT_EQ(label("Magazine"), "30");
    EXPECT_EQ(label("Total"), "90");
    seam->SetAmmoCount(30, 30, 87);  // after a reload
    EXPECT_EQ(label("Ammo"), "30");
    EXPECT_EQ(label("Total"), "87");
}

TEST_F(WindowTest, TheWeaponIconShowsOnlyWhenTheGunHasOne) {
    game::WeaponSelectionWidget* widget = game::WeaponSelectionWidget::instance;
    ASSERT_NE(widget, nullptr);
    window->SetWeaponIcon(engine::AssetRef<engine::Sprite>("Circle"));
    EXPECT_EQ(widget->weaponIcon->sprite.Name(), "Circle");
    EXPECT_TRUE(widget->weaponIcon->IsEnabled());
    // An empty sprite has to switch the image off, not leave the last gun's icon standing.
    window->SetWeaponIcon({});
    EXPECT_FALSE(widget->weaponIcon->IsEnabled());
}

TEST_F(WindowTest, TappingTheWeaponCornerOpensTheListAndHidesTheCorner) {
    game::WeaponSelectionWidget* widget = game::WeaponSelectionWidget::instance;
    EXPECT_FALSE(Shown("MainUI/WeaponSelectionWidget/Scroll"));
    Click("MainUI/WeaponSelectionWidget");
    EXPECT_TRUE(Shown("MainUI/WeaponSelectionWidget/Scroll"));
    EXPECT_FALSE(Shown("MainUI/WeaponSelectionWidget/Icon"));
    // The list is a child of the corner, so the corner's own object has to stay active while the
    // list is open. It is hidden piece by piece: its image is disabled and its icon child is
    // switched off.
    EXPECT_FALSE(widget->GetComponent<engine::Image>()->IsEnabled());
    // The pick is handed straight to the widget with no entry clicked, as what is checked is that
    // a pick closes the list and brings the corner back.
    widget->OnWeaponPicked("gun_none");
    EXPECT_FALSE(Shown("MainUI/WeaponSelectionWidget/Scroll"));
    EXPECT_TRUE(Shown("MainUI/WeaponSelectionWidget/Icon"));
}

class FunPhysicsWindow : public ModeWindowTest {
protected:
    void SetUp() override {
        // The mode is set before the base SetUp runs, so that the window is prepared for this mode
        // from the start.
        mode = game::GameMode::FunPhysics;
        ModeWindowTest::SetUp();
    }
};

TEST_F(FunPhysicsWindow, HasNoWeaponCorner) {
    EXPECT_FALSE(Shown("MainUI/WeaponSelectionWidget"));
}

// ---- the car's strip, world bars, minimap -----------------------------------------------------

struct ArmorCase {
    // Used as the test's name by the generator below, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // Out of the 100 that the test passes as the most.
    float hp;
    float r, g, b;
    float x;  // the strip is 200 wide
};

class ArmorStrip : public WindowTest, public ::testing::WithParamInterface<ArmorCase> {};

TEST_P(ArmorStrip, SlidesLeftByTheLossAndTakesItsColour) {
    engine::Entity* car = world.CreateEntity("CarHud", &window->GetTransform());
    car->AddComponent<engine::RectTransform>();
    engine::Entity* strip = world.CreateEntity("Armor", &car->GetTransform());
    auto* rect = strip->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({200, 20});
    // The 7 is there to be kept: the strip may slide along x only, and a y of 0 would not show a
    // lost height.
    rect->SetAnchoredPosition({0, 7});
    auto* info = car->AddComponent<game::HUDInfo>();
    info->armorCountImage = strip->AddComponent<engine::Image>();
    // The strip moves left by its width times the share lost: at 24 of 100 that is 200 * 0.76 =
    // 152, so x is -152. The view is updated by this call alone, with no frame run.
    info->UpdateView(GetParam().hp, 100);
    EXPECT_NEAR(rect->AnchoredPosition().x, GetParam().x, 1e-3f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 7);
    engine::Color c = info->armorCountImage->color;
    EXPECT_FLOAT_EQ(c.r, GetParam().r);
    EXPECT_FLOAT_EQ(c.g, GetParam().g);
    EXPECT_FLOAT_EQ(c.b, GetParam().b);
    EXPECT_FLOAT_EQ(c.a, 1);
}

// The cases sit on the edges of the colour ranges: 50 is still green and 25 still orange, while 24
// is already red. Moving a limit, or making a comparison strict, fails one of them.
INSTANTIATE_TEST_SUITE_P(Hud, ArmorStrip,
                         ::testing::Values(ArmorCase{"Full", 100, 0.1f, 0.9f, 0, 0},
                                           ArmorCase{"ExactlyHalfIsGreen", 50, 0.1f, 0.9f, 0, -100},
                                           ArmorCase{"ExactlyAQuarterIsOrange", 25, 0.9f, 0.6f, 0,
                                                     -150},
                                           ArmorCase{"UnderAQuarterIsRed", 24, 0.9f, 0, 0, -152},
                                           ArmorCase{"Wrecked", 0, 0.9f, 0, 0, -200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, AWorldHealthBarFacesTheCameraAndShowsItsCharactersHealth) {
    engine::Entity* cam = world.CreateEntity("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    // The camera is pitched by 30 as well as turned by 90. The bar may take over the turn alone,
    // so that it stays upright when the camera looks down.
    cam->GetTransform().SetEulerAngles({30, 90, 0});
    engine::Entity* bar = world.CreateEntity("Bar");
    engine::Entity* back = world.CreateEntity("Back", &bar->GetTransform());
    back->AddComponent<engine::RectTransform>()->SetSizeDelta({120, 10});
    engine::Entity* line = world.CreateEntity("Line", &back->GetTransform());
    auto* lineRect = line->AddComponent<engine::RectTransform>();
    // The line starts as wide as its back, which makes 120 the width of full health.
    lineRect->SetSizeDelta({120, 10});
    auto* hp = bar->AddComponent<game::HPBar>();
    hp->HPLine = lineRect;
    hp->characterMotor = player;
    Step();
    Vec3 e = bar->GetTransform().EulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 90, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    player->playerInfo.hitPoints = 35;  // of 70
    // Health changes do not have to wait for a frame here: the call sets the width itself, 35 of
    // 70 being half of 120, so 60.
    hp->UpdateHP();
    EXPECT_NEAR(lineRect->Width(), 60, 1e-3f);
}

TEST_F(WindowTest, TheMinimapCameraHangsOverItsTargetLookingDown) {
    engine::Entity* cam = world.CreateEntity("MiniMap");
    auto* minimap = cam->AddComponent<game::MiniMapCamera>();
    engine::Entity* followed = world.CreateEntity("Followed");
    minimap->target = &followed->GetTransform();
    // The target is off the origin on all three axes, so a mixed-up axis shows. The camera must
    // keep its x and z and hang 15 above it, at 1 + 15 = 16.
    followed->GetTransform().SetPosition({4, 1, 7});
    Step();
    Vec3 at = cam->GetTransform().Position();
    EXPECT_NEAR(at.x, 4, 1e-3f);
    EXPECT_NEAR(at.y, 16, 1e-3f);
    EXPECT_NEAR(at.z, 7, 1e-3f);
    EXPECT_NEAR(cam->GetTransform().Forward().y, -1, 1e-3f);
}

TEST_F(WindowTest, TheMinimapDrawsIntoASquareTargetThatItsImageShows) {
    engine::Entity* cam = world.CreateEntity("MiniMap");
    auto* camera = cam->AddComponent<engine::Camera>();
    engine::Entity* panel = world.CreateEntity("MiniMapView", &window->GetTransform());
    panel->AddComponent<engine::RectTransform>();
    auto* image = panel->AddComponent<engine::RawImage>();
    auto* minimap = cam->AddComponent<game::MiniMapCamera>();
    minimap->view = image;
    // View and size are given before the first frame, after which the render target must already
    // be in place.
    minimap->textureSize = 128;
    Step();
    engine::RenderTexture* target = camera->targetTexture.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Width(), 128);
    EXPECT_EQ(target->Height(), 128);
    // Compares the objects themselves: the image must show the very texture the camera draws into,
    // not another of the same size. The cast brings both pointers to the common base type.
    EXPECT_EQ(static_cast<engine::Texture*>(target), image->texture.Get());
}

TEST_F(WindowTest, AMinimapOfAnAbsurdSizeGetsASaneOne) {
    engine::Entity* cam = world.CreateEntity("MiniMap");
    auto* camera = cam->AddComponent<engine::Camera>();
    engine::Entity* panel = world.CreateEntity("MiniMapView", &window->GetTransform());
    panel->AddComponent<engine::RectTransform>();
    auto* minimap = cam->AddComponent<game::MiniMapCamera>();
    minimap->view = panel->AddComponent<engine::RawImage>();
    // This is 1073741824 pixels a side, far more than a texture can have. The size is cut down to
    // 2048, and a target is still made.
    minimap->textureSize = 1 << 30;
    Step();
    ASSERT_NE(camera->targetTexture.Get(), nullptr);
    EXPECT_EQ(camera->targetTexture.Get()->Width(), 2048);
}

}  // namespace
}  // namespace uitest
