/*
 * Credits coins to the running wallet, or directly to the stored balance when there is none, and
 * then adds the experience.
 */
#include "core/MatchReward.h"

#include "core/ICoinWallet.h"
#include "core/StatisticsManager.h"
#include "core/StorageKeys.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

namespace game {

int StoredCoinBalance() {
    engine::World* world = engine::World::Current();
    if (!world || !world->Store().HasKey(StorageKeys::Currency)) return 0;
    // -1 marks a balance that was never set up: nothing is owned yet.
    int balance = world->Store().GetInt(StorageKeys::Currency);
    // Counting -1 as 0 makes a first reward of 50 give a balance of 50, not 49.
    return balance < 0 ? 0 : balance;
}

void PayMatchReward(int coins, int experience) {
    if (ICoinWallet* wallet = ICoinWallet::current->Get()) {
        wallet->GiveMoney(coins);
    } else if (engine::World* world = engine::World::Current()) {
        world->Store().SetInt(StorageKeys::Currency, StoredCoinBalance() + coins);
        world->Store().Save();
    } else {
        engine::Log::Error("PayMatchReward: no world; the reward is lost");
        // Leaves before AddExp, so coins and experience are lost together.
        return;
    }
    StatisticsManager::AddExp(experience);
}

}  // namespace game
