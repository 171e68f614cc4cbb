#pragma once
// One row of the online room list: the room's name, player counts, mode, map and map icon.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "netservice/Records.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class AvaibleRoomRowItem : public engine::Component {
    TR_COMPONENT(AvaibleRoomRowItem, engine::Component)
public:
    engine::Ref<engine::Text> roomName;
    engine::Ref<engine::Text> maxPlayersCount;
    engine::Ref<engine::Text> currentPlayersCount;
    engine::Ref<engine::Text> mode;
    engine::Ref<engine::Text> mapTitle;
    engine::Ref<engine::Image> mapIcon;

    static void Reflect(engine::TypeBuilder<AvaibleRoomRowItem>& t);
    void SetData(const netservice::RoomInfo& room);
    // Every character a decimal digit (so the empty text counts too).
    static bool IsDigitsOnly(const std::string& str);
    // The name a room is listed under: all-digit names get "Game" in front.
    static std::string ListedName(const std::string& name);
};

}  // namespace game
