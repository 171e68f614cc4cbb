#pragma once
// Where match rewards go as coins. The coin store registers itself in `current`; until one
// does, `PayMatchReward` keeps the balance under the coin store's own key.
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"

namespace game {

class ICoinWallet {
public:
    virtual ~ICoinWallet() = default;

    static inline engine::PerWorld<engine::Ref<ICoinWallet>> current;

    virtual void GiveMoney(int val) = 0;
};

}  // namespace game
