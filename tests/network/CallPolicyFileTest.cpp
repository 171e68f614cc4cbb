// The game's call policy file: it reads, and it names for every remote call of the game who may
// send it, so the room server refuses exactly what a fair client never sends.
#include <gtest/gtest.h>

#include "netservice/CallPolicy.h"

namespace {

using netservice::CallPolicy;
using netservice::CallSender;

const std::string kPolicyFile = std::string(TR_SOURCE_CONTENT_DIR) + "/network/call-policy.txt";

struct Rule {
    const char* call;
    CallSender sender;
};

TEST(GameCallPolicy, NamesWhoMaySendEachOfTheGamesCalls) {
    std::string error;
    auto policy = CallPolicy::Load(kPolicyFile, error);
    ASSERT_TRUE(policy) << error;
    const Rule rules[] = {
        // state of a character, weapon, vehicle or bot: its controller only
        {"UpdateHP", CallSender::Owner}, {"RespawnRPC", CallSender::Owner},
        {"EnterPauseModeRPC", CallSender::Owner}, {"OutFromPauseModeRPC", CallSender::Owner},
        {"OnEnterCarRPC", CallSender::Owner}, {"OnLeaveCarRPC", CallSender::Owner},
        {"UpdateFragsCountRPC", CallSender::Owner}, {"OnJetFlyR", CallSender::Owner},
        {"OnJetStopR", CallSender::Owner}, {"StartShootRPC", CallSender::Owner},
        {"StopShootingRPC", CallSender::Owner}, {"UpdStOnNew", CallSender::Owner},
        {"PushBulletRPC", CallSender::Owner}, {"ThrowBulletRPC", CallSender::Owner},
        {"ThrowGrenadeRPC", CallSender::Owner}, {"ThrowGrenadeEvR", CallSender::Owner},
        {"ReloadR", CallSender::Owner}, {"CreateWeaponRPC", CallSender::Owner},
        {"UpdateHp", CallSender::Owner}, {"StopShootRPC", CallSender::Owner},
        {"AddMessageR", CallSender::Owner}, {"StartAttackR", CallSender::Owner},
        {"StopAttackR", CallSender::Owner}, {"SyncAnimRun", CallSender::Owner},
        {"SyncAnimIdle", CallSender::Owner}, {"CreateSceneObj", CallSender::Owner},
        {"RemoveObject", CallSender::Owner}, {"ItemSelectedRPC", CallSender::Owner},
        {"DecelectItemRPC", CallSender::Owner}, {"UpdStateOnNew", CallSender::Owner},
        // hits land on the view of whoever is hit; getting in lands on the vehicle's
        {"DamageR", CallSender::Anyone}, {"DamageRPC", CallSender::Anyone},
        {"ApplyDamageRPC", CallSender::Anyone}, {"Explode", CallSender::Anyone},
        {"OnPlayerSitMeRPC", CallSender::Anyone}, {"OnPlayerLeaveMeRPC", CallSender::Anyone},
        // room authority
        {"KickPlayer", CallSender::Master}, {"SyncTeamScore", CallSender::Master},
    };
    for (const Rule& r : rules) {
        EXPECT_EQ(policy->RuleFor(r.call), r.sender) << r.call;
    }
    EXPECT_EQ(policy->RuleCount(), std::size(rules));
    EXPECT_EQ(policy->RuleFor("SomethingElse"), CallSender::Nobody);
}

}  // namespace
