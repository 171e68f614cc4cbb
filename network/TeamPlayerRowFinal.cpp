/*
 * Fills the four labels of an end-table row. Each setter turns its value into text and hands it to
 * one shared helper, so the setters are independent and can be called in any order.
 */
#include "network/TeamPlayerRowFinal.h"

#include "engine/ui/Text.h"

namespace game {

TR_REGISTER_COMPONENT(TeamPlayerRowFinal)

namespace {
// Holds the null check for all the setters: an unset label leaves its value unshown and the others
// unaffected.
void Write(engine::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}
}  // namespace

void TeamPlayerRowFinal::Reflect(engine::TypeBuilder<TeamPlayerRowFinal>& t) {
    t.Field("order", &TeamPlayerRowFinal::order)
        .Field("playerName", &TeamPlayerRowFinal::playerName)
        .Field("frags", &TeamPlayerRowFinal::frags)
        .Field("reward", &TeamPlayerRowFinal::reward);
}

void TeamPlayerRowFinal::SetOrder(int value) {
    Write(order.Get(), std::to_string(value));
}
void TeamPlayerRowFinal::SetName(const std::string& value) {
    Write(playerName.Get(), value);
}
void TeamPlayerRowFinal::SetFrags(int value) {
    Write(frags.Get(), std::to_string(value));
}
void TeamPlayerRowFinal::SetReward(int value) {
    Write(reward.Get(), std::to_string(value));
}

}  // namespace game
