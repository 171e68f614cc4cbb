#pragma once
// Pays the local player for a finished match period: the same number of coins and experience.
namespace game {

// Coins through the coin store (or its balance key while no store runs) and experience through
// StatisticsManager, so that the level widget hears of it.
void PayMatchReward(int coins, int experience);
// The coin balance as the coin store keeps it; 0 while none was ever stored.
int StoredCoinBalance();

}  // namespace game
