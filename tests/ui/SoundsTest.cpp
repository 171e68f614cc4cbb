// The game's sounds: every clip the content names exists, each gun kind, explosion and impact
// has a sound of its own where it happens, the character steps and the interface clicks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "ContentFiles.h"
#include "WindowFixture.h"
#include "character/CharacterSounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/json/Json.h"
#include "engine/platform/Screen.h"
#include "engine/render/AssetCache.h"
#include "engine/ui/Button.h"
#include "sim/ScenarioScript.h"
#include "sim/ScriptedPlayer.h"
#include "ui/InterfaceSounds.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

// What one template file contributes, gathered over its whole object tree. The lists keep
// duplicates, with a parent's clips ahead of its children's.
struct TemplateSounds {
    std::vector<std::string> sourceClips;   // the clips of its sound players
    std::vector<std::string> weaponSounds;  // reload and dry-fire clips
    bool playsOnAwake = false;              // a root sound player that starts by itself
};

// Adds what one template object and its descendants name to `out`. Keys that are absent or of the
// wrong type are skipped without an error. `root` is true only for the outermost object, because
// the recursion passes false.
void Collect(const engine::JsonValue& v, TemplateSounds& out, bool root) {
    if (!v.IsObject()) return;
    if (const auto* components = engine::Json::Find(v, "components");
        components && components->IsArray())
        for (const auto& c : components->GetArray()) {
            if (!c.IsObject()) continue;
            const auto* type = engine::Json::Find(c, "type");
            if (type && type->IsString() && std::string(type->GetString()) == "AudioSource") {
                if (const auto* clip = engine::Json::Find(c, "clip"); clip && clip->IsString())
                    out.sourceClips.push_back(clip->GetString());
                const auto* awake = engine::Json::Find(c, "playOnAwake");
                // The flag is only ever set, so a later root source that does not start by itself
                // cannot clear it, and a source on a child never counts.
                if (root && awake && awake->IsBool() && awake->GetBool()) out.playsOnAwake = true;
            }
            // These two keys are looked for on a component of whatever type. The key is stored
            // with the clip, as in "reloadSound=Reload", so that a test can tell which role a clip
            // has.
            for (const char* key : {"reloadSound", "dryFireClip"})
                if (const auto* clip = engine::Json::Find(c, key); clip && clip->IsString())
                    out.weaponSounds.push_back(std::string(key) + "=" + clip->GetString());
        }
    if (const auto* children = engine::Json::Find(v, "children"); children && children->IsArray())
        for (const auto& child : children->GetArray()) Collect(child, out, false);
}

// Maps each template's file name without its extension to its sounds. Files with the same stem
// would be merged into one entry.
std::map<std::string, TemplateSounds> ContentSounds() {
    std::map<std::string, TemplateSounds> all;
    ForEachContentJson(engine::CurrentContentDir(), "templates",
                       [&](const fs::path& path, const engine::JsonDocument& doc) {
                           // Indexing creates the entry even when the template has no sound at
                           // all, so a name missing from the map means that no such file was read.
                           Collect(doc, all[path.stem().string()], true);
                       });
    return all;
}

TEST(Sounds, EveryClipTheTemplatesNameExists) {
    engine::World world;
    engine::World::Scope scope(world);
    // Missing clips are gathered into one string, so a single failure lists them all with their
    // templates.
    std::string missing;
    for (const auto& [name, sounds] : ContentSounds()) {
        std::vector<std::string> clips = sounds.sourceClips;
        // Drops the key: in "reloadSound=Reload" the sign is at index 11, so the clip name starts
        // at 12.
        for (const std::string& s : sounds.weaponSounds) clips.push_back(s.substr(s.find('=') + 1));
        for (const std::string& clip : clips)
            if (!engine::AudioClip::Find(clip)) missing += " " + clip + " (" + name + ")";
    }
    EXPECT_EQ(missing, "");
}

TEST(Sounds, EachGunKindFiresWithASoundOfItsOwnAndReloadsWithAnother) {
    auto all = ContentSounds();
    // The clips in this table all differ, and that is what gives each kind its own sound. A new
    // row that reuses a clip would still pass, so keep them distinct.
    const std::map<std::string, std::string> kinds = {
        {"Weapon_Pistol", "Pistol"},        {"Weapon_Revolver", "Revolver"},
        {"Weapon_AssaultRifle", "Rifle"},   {"Weapon_MachineGun", "MachineGun"},
        {"Weapon_Shotgun", "Shotgun"},      {"Weapon_SniperRifle", "Sniper"},
        {"Weapon_SciFiBlaster", "Blaster"}, {"Weapon_SciFiPlasmaRifle", "Plasma"},
        {"Weapon_MiniRPG", "RocketLaunch"}, {"Weapon_GrenadeGun", "GrenadeLaunch"},
        {"Weapon_FlameThrower", "Flame"},   {"Weapon_GravityGun", "GravityGun"},
        {"Weapon_BottleGun", "Pop"},        {"Melee_BoxingGloves", "Punch"},
        {"Melee_Chainsaw", "Chainsaw"},     {"VehicleGun_TankCannon", "Cannon"}};
    for (const auto& [weapon, clip] : kinds) {
        // Checked before indexing, which would otherwise insert an empty entry for an absent
        // template.
        ASSERT_TRUE(all.count(weapon)) << weapon;
        // Comparing whole lists also rejects a second clip anywhere in the weapon's tree.
        EXPECT_EQ(all[weapon].sourceClips, std::vector<std::string>{clip}) << weapon;
    }
    // This covers every template, not just the table above. Neither Reload nor DryFire is a firing
    // clip there, so reloading sounds different from firing.
    for (const auto& [name, sounds] : all)
        for (const std::string& s : sounds.weaponSounds)
            EXPECT_TRUE(s == "reloadSound=Reload" || s == "dryFireClip=DryFire")
                << name << " " << s;
}

TEST(Sounds, ExplosionsAndImpactsSoundWhereTheyShowUp) {
    auto all = ContentSounds();
    for (const char* effect :
         {"Effect_CarExplosion", "Effect_BigBarrelBombExplosion", "Effect_Missile1Explosion",
          "Effect_MolotovExplosion", "Effect_BulletParticles", "Effect_BloodParticles"}) {
        ASSERT_TRUE(all.count(effect)) << effect;
        EXPECT_EQ(all[effect].sourceClips.size(), 1u) << effect;
        EXPECT_TRUE(all[effect].playsOnAwake) << effect << " sounds as it appears";
    }
    // Only these two must differ from each other; the explosions may share a clip.
    EXPECT_NE(all["Effect_BulletParticles"].sourceClips, all["Effect_BloodParticles"].sourceClips);
}

// ---- the character's steps --------------------------------------------------------------------

class Steps : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        player->GetEntity().AddComponent<engine::AudioSource>()->spatialBlend = 1;
        sounds = player->GetEntity().AddComponent<game::CharacterSounds>();
        scripted = world.CreateEntity("ScriptedPlayer")->AddComponent<game::ScriptedPlayer>();
    }
    // Sends one phase of finger 2 and runs a frame. `CentreOf` counts from the bottom and a script
    // from the top, so y is flipped, and subtracting `up` moves the finger up the screen: with
    // height 720, stick y 150 and `up` 200 the event lands at 370.
    void HoldStick(engine::TouchPhase phase, float up) {
        engine::Vec2 stick = CentreOf("MainUI/PlayerControlsPanel/JoystickArea");
        game::ScriptEvent e;
        e.kind = game::ScriptEvent::Kind::Touch;
        e.finger = 2;
        e.phase = phase;
        e.value = {stick.x, static_cast<float>(engine::Screen::Height()) - stick.y - up};
        std::string refused;
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(scripted->Deliver(e, refused)) << refused;
        Step();
    }
    game::CharacterSounds* sounds = nullptr;
    game::ScriptedPlayer* scripted = nullptr;
};

TEST_F(Steps, ARunningCharacterStepsEveryStrideAndAStandingOneIsQuiet) {
    ASSERT_GE(StepUntilGrounded(player), 0);
    Step(60);
    EXPECT_EQ(sounds->StepsPlayed(), 0);
    // Taken before the finger goes down, so the frames run inside `HoldStick` count towards the
    // distance too.
    float z0 = player->GetTransform().Position().z;
    HoldStick(engine::TouchPhase::Began, 0);
    HoldStick(engine::TouchPhase::Moved, 200);
    Step(90);
    float walked = player->GetTransform().Position().z - z0;
    ASSERT_GT(walked, 4.0f);
    // Rounds down to whole strides, and one step either way is allowed: a stride of 2 and a walk
    // of 9 would give 4, accepting 3 to 5 steps.
    int strides = static_cast<int>(walked / game::CharacterSounds::kStride);
    EXPECT_GE(sounds->StepsPlayed(), strides - 1) << walked;
    EXPECT_LE(sounds->StepsPlayed(), strides + 1) << walked;
    HoldStick(engine::TouchPhase::Ended, 200);
    // Ten frames to come to rest before the count is taken, so a last step while stopping is not
    // held against the standing character.
    Step(10);
    int stopped = sounds->StepsPlayed();
    Step(60);
    EXPECT_EQ(sounds->StepsPlayed(), stopped);
}

// ---- the interface and the match ---------------------------------------------------------------

TEST_F(WindowTest, ButtonsClickAndTheMatchSoundsItsEvents) {
    auto* sounds = window->GetEntity().GetComponent<game::InterfaceSounds>();
    ASSERT_NE(sounds, nullptr);
    // `LastPlayed` tells only the latest sound, so each event below is checked before the next one
    // is caused.
    EXPECT_EQ(sounds->LastPlayed(), "MatchStart") << "the local player came into the match";
    window->OnPause();
    Step();
    Click("PausePanel/Box/Continue");
    Step(2);
    EXPECT_EQ(sounds->LastPlayed(), "UiClick");
    player->FragsCount += 1;
    Step();
    EXPECT_EQ(sounds->LastPlayed(), "Frag");
    player->playerInfo.hitPoints = 0;
    Step();
    EXPECT_EQ(sounds->LastPlayed(), "Death");
    // The hit points stay at zero through the next ten frames, so a sound tied to the state and
    // not to the change would raise the count.
    int played = sounds->PlayedCount();
    Step(10);
    EXPECT_EQ(sounds->PlayedCount(), played) << "each event sounds once";
}

}  // namespace
}  // namespace uitest
