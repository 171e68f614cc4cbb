/*
 * Fills the settings fields from storage when the screen is shown and writes the player's changes
 * back through the handle... methods. Vibration and the player's name go through
 * StorageController, while the room server address goes straight into the world's key-value store.
 * A typed address is checked before it is stored, and a changed one ends a live online connection.
 * The status label then tells which server is in use or why the text was refused.
 */
#include "menu/SettingsScreen.h"

#include "core/StorageController.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "network/RoomServerAddress.h"

namespace game {

TR_REGISTER_COMPONENT(SettingsScreen)

void SettingsScreen::Reflect(engine::TypeBuilder<SettingsScreen>& t) {
    t.Field("vibroToggle", &SettingsScreen::vibroToggle)
        .Field("nameInput", &SettingsScreen::nameInput)
        .Field("roomServerInput", &SettingsScreen::roomServerInput)
        .Field("roomServerStatus", &SettingsScreen::roomServerStatus)
        .Method("handleVibroChange", &SettingsScreen::handleVibroChange)
        .Method("handlePlayerNameInput", &SettingsScreen::handlePlayerNameInput)
        .Method("handleRoomServerInput", &SettingsScreen::handleRoomServerInput)
        .Method("SetCarControlType", &SettingsScreen::SetCarControlType);
}

void SettingsScreen::OnShow() {
    StorageController* storage = StorageController::instance;
    if (!storage) return;
    // The values are set without notifying, so filling the fields does not call the change
    // handlers and write the same settings back.
    if (engine::Toggle* vibro = vibroToggle.Get())
        vibro->SetIsOnWithoutNotify(storage->IsVibroAllowed());
    if (engine::InputField* name = nameInput.Get())
        name->SetTextWithoutNotify(storage->PlayerName());
    if (engine::InputField* server = roomServerInput.Get())
        server->SetTextWithoutNotify(GetWorld().Store().GetString(RoomServerAddress::kStoreKey));
    ShowServerInUse();
}

void SettingsScreen::MoveToPreviousScreen() {
    BaseScreen::MoveToPreviousScreen();
    // Leaving stores the field as it is, an empty name too.
    if (StorageController* storage = StorageController::instance)
        if (engine::InputField* name = nameInput.Get()) storage->SetPlayerName(name->GetText());
}

void SettingsScreen::handleVibroChange() {
    if (StorageController* storage = StorageController::instance)
        if (engine::Toggle* vibro = vibroToggle.Get()) storage->SetIsVibroAllowed(vibro->isOn);
}

void SettingsScreen::handlePlayerNameInput() {
    engine::InputField* name = nameInput.Get();
    // An empty field is ignored here, so clearing it to type a new name does not wipe the stored
    // one; MoveToPreviousScreen makes the final write.
    if (!name || name->GetText().empty()) return;
    engine::Log::Info("handlePlayerNameInput = " + name->GetText());
    if (StorageController* storage = StorageController::instance)
        storage->SetPlayerName(name->GetText());
}

void SettingsScreen::handleRoomServerInput() {
    engine::InputField* field = roomServerInput.Get();
    if (!field) return;
    std::string typed = field->GetText();
    std::string host;
    std::uint16_t port = 0;
    // Empty text skips the check and is stored as it is, which removes the player's own choice of
    // server. host and port only receive the parser's output; what gets stored is the typed text.
    if (!typed.empty() && !ParseRoomServerAddress(typed, host, port)) {
        // Kept out of the store: the server in use stays what it was.
        if (engine::Text* status = roomServerStatus.Get())
            status->SetText("Not a server address: type HOST:PORT, e.g. 192.168.1.20:27960");
        return;
    }
    // Compared before the store is overwritten; afterwards the two would be equal and the
    // connection would never be dropped.
    bool changed = GetWorld().Store().GetString(RoomServerAddress::kStoreKey) != typed;
    GetWorld().Store().SetString(RoomServerAddress::kStoreKey, typed);
    GetWorld().Store().Save();
    // Still on the old server, online play would never reach the new one.
    if (engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
        changed && net && net->IsConnected() && !net->OfflineMode())
        net->Disconnect();
    ShowServerInUse();
}

void SettingsScreen::ShowServerInUse() {
    engine::Text* status = roomServerStatus.Get();
    RoomServerAddress* address = RoomServerAddress::instance;
    // Reached from OnShow and after an accepted address, but not after a refused one, so the
    // refusal text stays readable.
    if (!status || !address) return;
    status->SetText("Online play uses " + address->Chosen());
}

}  // namespace game
