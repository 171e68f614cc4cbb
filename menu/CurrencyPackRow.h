#pragma once
// One coin pack in the coin store: how many coins and for what price.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

struct CoinsPack;

class CurrencyPackRow : public engine::Component {
    TR_COMPONENT(CurrencyPackRow, engine::Component)
public:
    engine::Ref<engine::Text> coinsCount;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Button> buyButton;  // none: the button on the same object

    static void Reflect(engine::TypeBuilder<CurrencyPackRow>& t) {
        t.Field("coinsCount", &CurrencyPackRow::coinsCount)
            .Field("price", &CurrencyPackRow::price)
            .Field("buyButton", &CurrencyPackRow::buyButton);
    }

    void SetData(const CoinsPack& pack);
    engine::Button* BuyButton();
};

}  // namespace game
