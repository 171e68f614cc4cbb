// Two clients of one in-process room server, each a world: what the owner's jetpack and shoot
// button show on the other client's copy of the character.
#include <memory>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "character/GameInputController.h"
#include "character/JetPack.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/render/ParticleSystem.h"
#include "match/GameController.h"
#include "support/TwoClientRoom.h"

using namespace chartest;

namespace {

// Notes the firing calls a character receives, in order.
class ShotProbe : public engine::Component {
    TR_COMPONENT(ShotProbe, engine::Component)
public:
    // Every character has its own probe, so the list on the owner and the one on the copy fill
    // independently.
    std::vector<std::string> calls;
    // The methods are registered under the same names that they note in the list, so a call sent
    // by name finds its handler on this component.
    static void Reflect(engine::TypeBuilder<ShotProbe>& t) {
        t.Method("StartShootRPC", &ShotProbe::StartShootRPC)
            .Method("StopShootingRPC", &ShotProbe::StopShootingRPC)
            .Method("ThrowGrenadeRPC", &ShotProbe::ThrowGrenadeRPC);
    }
    void StartShootRPC() { calls.push_back("StartShootRPC"); }
    void StopShootingRPC() { calls.push_back("StopShootingRPC"); }
    void ThrowGrenadeRPC() { calls.push_back("ThrowGrenadeRPC"); }
};
// The character template in SetUp refers to this type by its name, so the type has to be
// registered under it.
TR_REGISTER_COMPONENT(ShotProbe)

class TwoClients : public ::testing::Test, protected TwoClientRoom {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // Both worlds get the same template, because a character created by the owner has to be
        // built on the other client as well.
        for (int i = 0; i < 2; ++i)
            AddClient("c" + std::to_string(i + 1), [](engine::World& w) {
                // The text begins with a comma because it continues the template's own list of
                // components.
                AddCharacterTemplate(w, "NetCharacter",
                                     R"(, {"type": "NetworkView"}, {"type": "ShotProbe"})");
            });
        ASSERT_TRUE(Join("Arena"));

        engine::World& owner = *worlds[0];
        // Makes the owner's world the current one while its objects are created; it lasts to the
        // end of SetUp.
        engine::World::Scope scope(owner);
        engine::NetworkView* view =
            nets[0]->Instantiate("NetCharacter", {0, 50, 0}, engine::Quat::Identity());
        ASSERT_NE(view, nullptr);
        mine = view->GetEntity().GetComponent<game::CharacterMotor>();
        engine::Entity* controller = owner.CreateEntity("GameController");
        controller->AddComponent<engine::NetworkView>();
        auto* match = controller->AddComponent<game::GameController>();
        // The controller acts on the match's own player, so OurPlayer is set before input is
        // created and used.
        match->OurPlayer = mine->GetEntity().GetComponent<TestLife>();
        match->cameraMode = game::CameraMode::FPS;
        input = owner.CreateEntity("GameWindow")->AddComponent<game::GameInputController>();
        // The copy appears only after some frames of network traffic. The tests dereference Copy()
        // without a check, so SetUp must not finish before it exists.
        ASSERT_TRUE(StepUntil([&] { return Copy() != nullptr; }));
    }
    void TearDown() override {
        // Every call found its handlers; nothing went wrong on either client.
        for (auto& w : worlds)
            for (const auto& line : w->Logs().Lines())
                EXPECT_NE(line.level, engine::LogLevel::Error)
                    << w->Options().name << ": " << line.text;
        // The logs are read before this, since they go with their worlds. Echo is turned on again
        // only afterwards, which keeps the shutdown quiet too. mine and input dangle from here on.
        worlds.clear();
        engine::Log::SetEcho(true);
    }

    // The other client's copy of the owner's character.
    game::CharacterMotor* Copy() {
        engine::World::Scope scope(*worlds[1]);
        auto motors = worlds[1]->FindObjectsOfType<game::CharacterMotor>();
        // The second world holds a single character, so the first one found is the copy; null
        // means it has not arrived yet.
        return motors.empty() ? nullptr : motors.front();
    }
    std::vector<std::string>& CopyCalls() {
        return Copy()->GetEntity().GetComponent<ShotProbe>()->calls;
    }
    // Runs an action with the owner's world as the current one, as it would be for code called
    // from that world's own frame.
    void OnOwner(const std::function<void()>& action) {
        engine::World::Scope scope(*worlds[0]);
        action();
    }

    game::CharacterMotor* mine = nullptr;
    game::GameInputController* input = nullptr;
};

TEST_F(TwoClients, TheJetpackFlightShowsOnTheCopy) {
    game::CharacterMotor* copy = Copy();
    ASSERT_FALSE(copy->IsMine());
    EXPECT_FALSE(copy->isJetFlying);
    engine::ParticleSystem* flame = copy->myJetPack->jetFlames[0].Get();
    OnOwner([&] { mine->myJetPack->StartFlight(); });
    EXPECT_TRUE(mine->isJetFlying) << "the sender flies at once";
    // Half a second at most; the wait ends in the first frame that shows the flight.
    ASSERT_TRUE(StepUntil([&] { return copy->isJetFlying; }, 30));
    EXPECT_TRUE(flame->IsEmitting());
    EXPECT_FALSE(copy->myJetPack->isRunning) << "only the owner holds the jetpack";
    float copyVertical = copy->vertVelocity;
    Step(10);
    // Compared exactly: simulated gravity or climb would change the value within ten frames.
    EXPECT_EQ(copy->vertVelocity, copyVertical) << "a copy does not simulate the climb";

    OnOwner([&] { mine->myJetPack->StopFlight(); });
    ASSERT_TRUE(StepUntil([&] { return !copy->isJetFlying; }, 30));
    EXPECT_FALSE(flame->IsEmitting());
}

TEST_F(TwoClients, ShootOnUpReleaseStartsAndStopsFiringOnTheCopyInOrder) {
    OnOwner([&] {
        input->SetShootBtnMode(game::ShootBtnMode::ShootOnUp);
        input->ShootBtnDown();
    });
    // Gives a call sent by mistake time to arrive, so that an empty list means that nothing was
    // sent.
    Step(10);
    EXPECT_TRUE(CopyCalls().empty()) << "pressing only aims";
    OnOwner([&] { input->ShootBtnUp(); });
    // Waits for both calls before comparing, since they may arrive in different frames; the full
    // comparison then checks their order too.
    ASSERT_TRUE(StepUntil([&] { return CopyCalls().size() >= 2; }, 30));
    EXPECT_EQ(CopyCalls(), (std::vector<std::string>{"StartShootRPC", "StopShootingRPC"}));
    EXPECT_FALSE(Copy()->isNowShooting);
    EXPECT_FALSE(mine->isNowShooting);
}

TEST_F(TwoClients, StopAllInShootOnUpModeActsAsARelease) {
    OnOwner([&] {
        input->SetShootBtnMode(game::ShootBtnMode::ShootOnUp);
        input->ShootBtnDown();
    });
    Step(3);
    // No ShootBtnUp is sent here, so both calls on the copy must come from StopAll. It also has to
    // end the press, which the check of fingerID covers.
    OnOwner([&] { input->StopAll(); });
    ASSERT_TRUE(StepUntil([&] { return CopyCalls().size() >= 2; }, 30));
    EXPECT_EQ(CopyCalls(), (std::vector<std::string>{"StartShootRPC", "StopShootingRPC"}));
    EXPECT_EQ(input->fingerID, -1);
}

TEST_F(TwoClients, ShootOnDownFiresOnTheCopyWhileHeld) {
    // No mode is set in this test, so it relies on the controller starting in the mode that fires
    // on the press.
    OnOwner([&] { input->ShootBtnDown(); });
    ASSERT_TRUE(StepUntil([&] { return !CopyCalls().empty(); }, 30));
    // The button is still held, so a stop call in the list would be wrong at this point.
    EXPECT_EQ(CopyCalls(), std::vector<std::string>{"StartShootRPC"});
    EXPECT_TRUE(mine->isNowShooting);
    OnOwner([&] { input->ShootBtnUp(); });
    ASSERT_TRUE(StepUntil([&] { return CopyCalls().size() >= 2; }, 30));
    EXPECT_EQ(CopyCalls().back(), "StopShootingRPC");
    EXPECT_FALSE(mine->isNowShooting);
}

TEST_F(TwoClients, TheGrenadeThrowReachesEveryClient) {
    OnOwner([&] { input->GrenadeThrowBtnClick(); });
    // Read before any further Step: the owner's own handler has already run when the click
    // returns, while the copy needs network frames to get the call.
    EXPECT_EQ(mine->GetEntity().GetComponent<ShotProbe>()->calls,
              std::vector<std::string>{"ThrowGrenadeRPC"})
        << "a call to all runs here inside the send";
    ASSERT_TRUE(StepUntil([&] { return !CopyCalls().empty(); }, 30));
    EXPECT_EQ(CopyCalls(), std::vector<std::string>{"ThrowGrenadeRPC"});
}

}  // namespace
