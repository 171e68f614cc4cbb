/*
 * Fills a coin pack's row, leaving out labels that are not assigned, and finds its buy button;
 * callers must expect null when the row has none.
 */
#include "menu/CurrencyPackRow.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "menu/CoinsPack.h"

namespace game {

TR_REGISTER_COMPONENT(CurrencyPackRow)

void CurrencyPackRow::SetData(const CoinsPack& pack) {
    if (engine::Text* coins = coinsCount.Get()) coins->SetText(std::to_string(pack.coinsCount));
    if (engine::Text* shown = price.Get()) shown->SetText(engine::detail::ToText(pack.price));
}

engine::Button* CurrencyPackRow::BuyButton() {
    if (engine::Button* b = buyButton.Get()) return b;
    return GetEntity().GetComponent<engine::Button>();
}

}  // namespace game
