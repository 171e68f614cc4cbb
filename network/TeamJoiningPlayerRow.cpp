/*
 * Writes one player's name and frags into the labels of a joining-panel row; a label that is not
 * set is skipped, so a partly wired row still shows the rest.
 */
#include "network/TeamJoiningPlayerRow.h"

#include "engine/ui/Text.h"

namespace game {

TR_REGISTER_COMPONENT(TeamJoiningPlayerRow)

void TeamJoiningPlayerRow::Reflect(engine::TypeBuilder<TeamJoiningPlayerRow>& t) {
    t.Field("playerName", &TeamJoiningPlayerRow::playerName)
        .Field("fragsCount", &TeamJoiningPlayerRow::fragsCount);
}

void TeamJoiningPlayerRow::SetPlayerName(const std::string& name) {
    if (engine::Text* label = playerName.Get()) label->SetText(name);
}

void TeamJoiningPlayerRow::SetFragsCount(int frags) {
    if (engine::Text* label = fragsCount.Get()) label->SetText(std::to_string(frags));
}

}  // namespace game
