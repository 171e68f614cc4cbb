/*
 * Turns one room record from the online list into the texts and icon of its row. SetData reads the
 * mode and map from the room's lobby properties, converts them to shown names and fills whichever
 * labels are assigned. It can be called again for another room, since it overwrites each assigned
 * label.
 */
#include "menu/AvaibleRoomRowItem.h"

#include <algorithm>

#include "core/DataModel.h"
#include "core/ShownNames.h"
#include "engine/core/Enums.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/RoomProperties.h"
#include "menu/MapIcons.h"

namespace game {

TR_REGISTER_COMPONENT(AvaibleRoomRowItem)

void AvaibleRoomRowItem::Reflect(engine::TypeBuilder<AvaibleRoomRowItem>& t) {
    t.Field("roomName", &AvaibleRoomRowItem::roomName)
        .Field("maxPlayersCount", &AvaibleRoomRowItem::maxPlayersCount)
        .Field("currentPlayersCount", &AvaibleRoomRowItem::currentPlayersCount)
        .Field("mode", &AvaibleRoomRowItem::mode)
        .Field("mapTitle", &AvaibleRoomRowItem::mapTitle)
        .Field("mapIcon", &AvaibleRoomRowItem::mapIcon);
}

bool AvaibleRoomRowItem::IsDigitsOnly(const std::string& str) {
    return std::all_of(str.begin(), str.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// For example, "1234" is listed as "Game1234" and "12a" stays as it is; an empty name becomes
// "Game".
std::string AvaibleRoomRowItem::ListedName(const std::string& name) {
    return IsDigitsOnly(name) ? "Game" + name : name;
}

void AvaibleRoomRowItem::SetData(const netservice::RoomInfo& room) {
    using namespace RoomProperties;
    // ReadByte gives none for a missing key, for text that is not a number and for a value outside
    // a byte, such as 300; the row then shows mode or map 0 instead of being left blank.
    std::uint8_t modeValue = ReadByte(room.lobbyProperties, kMode).value_or(0);
    std::uint8_t mapValue = ReadByte(room.lobbyProperties, kMap).value_or(0);
    if (engine::Text* t = roomName.Get()) t->SetText(ListedName(room.name));
    if (engine::Text* t = maxPlayersCount.Get()) t->SetText(std::to_string(room.maxPlayers));
    if (engine::Text* t = currentPlayersCount.Get()) t->SetText(std::to_string(room.playerCount));
    // The byte is cast unchecked, so the name and icon lookups can be handed a value that matches
    // no enumerator.
    if (engine::Text* t = mode.Get()) t->SetText(ShownModeName(static_cast<GameMode>(modeValue)));
    if (engine::Text* t = mapTitle.Get()) t->SetText(ShownMapName(static_cast<MapID>(mapValue)));
    if (engine::Image* icon = mapIcon.Get()) MapIcons::Apply(*icon, static_cast<MapID>(mapValue));
}

}  // namespace game
