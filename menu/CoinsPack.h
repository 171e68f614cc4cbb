#pragma once
// One coin pack sold through the in-app purchase service: its product identifier, the coins it
// grants and the price shown beside it.
#include <string>

#include "engine/core/TypeRegistry.h"

namespace game {

struct CoinsPack {
    TR_RECORD(CoinsPack)
    std::string packName;  // the product identifier
    int coinsCount = 0;
    float price = 0;  // for display only

    static void Reflect(engine::RecordBuilder<CoinsPack>& r) {
        r.Field("packName", &CoinsPack::packName)
            .Field("coinsCount", &CoinsPack::coinsCount)
            .Field("price", &CoinsPack::price);
    }
};

}  // namespace game
