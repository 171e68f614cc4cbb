/*
 * Puts the number and name of one player into a kick list row; KickOutWindow fills it and attaches
 * the button's action.
 */
#include "network/KickOutListRow.h"

#include "engine/ui/Text.h"

namespace game {

TR_REGISTER_COMPONENT(KickOutListRow)

void KickOutListRow::Reflect(engine::TypeBuilder<KickOutListRow>& t) {
    t.Field("indexText", &KickOutListRow::indexText)
        .Field("playerNameText", &KickOutListRow::playerNameText);
}

void KickOutListRow::SetIndex(int index) {
    // The number is shown as given; KickOutWindow counts from 1.
    if (engine::Text* label = indexText.Get()) label->SetText(std::to_string(index));
}

void KickOutListRow::SetPlayerName(const std::string& name) {
    if (engine::Text* label = playerNameText.Get()) label->SetText(name);
}

}  // namespace game
