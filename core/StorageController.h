#pragma once
// The player's own persistent settings (appearance, weapon, name, options, scores) as typed
// properties over the key-value store. One instance lives in the menu scene for the whole run.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class KeyValueStore;
}

namespace game {

class StorageController : public engine::Component {
    TR_COMPONENT(StorageController, engine::Component)
public:
    static inline engine::Instance<StorageController> instance;

    // Development builds give coins and experience on every menu visit and log the frame rate.
    bool isDevelopmentBuild = false;

    // Shop ids of what the player wears and carries; "" when nothing was chosen yet.
    std::string SelectedSkin() const;
    void SetSelectedSkin(std::string_view shopId);
    std::string SelectedHat() const;
    void SetSelectedHat(std::string_view shopId);
    std::string SelectedShoes() const;
    void SetSelectedShoes(std::string_view shopId);
    std::string SelectedEyes() const;
    void SetSelectedEyes(std::string_view shopId);
    std::string SelectedSmile() const;
    void SetSelectedSmile(std::string_view shopId);
    std::string SelectedGun() const;
    void SetSelectedGun(std::string_view shopId);

    // "Player" while no name (or an empty one) is stored.
    std::string PlayerName() const;
    void SetPlayerName(std::string_view name);

    // Stored inverted: 0 (also absent) means the first-launch loadout is still to be given.
    bool IsFirstLaunch() const;
    void SetIsFirstLaunch(bool firstLaunch);

    bool IsVibroAllowed() const;
    void SetIsVibroAllowed(bool allowed);

    std::string SelectedArenaId() const;
    void SetSelectedArenaId(std::string_view arena);

    // Best zombie-survival score; a lower score never replaces a higher one.
    int survivalScore() const;
    void SetSurvivalScore(int score);

    // Multiplayer matches finished in first place.
    int multiplayerScore() const;
    void IncreaseWinsCount();

    // On the first launch: wear the first skin, hat, shoes, eyes and smile of the catalogue and
    // carry `firstGunShopId` (each only where nothing is chosen yet), then remember that it
    // was given. False when it was given before
    // or the catalogue is not there yet (then it is tried again next time).
    bool GiveFirstLaunchLoadout(std::string_view firstGunShopId);

    void OnCreate() override;
    void Start() override;

    static void Reflect(engine::TypeBuilder<StorageController>& t) {
        t.Field("isDevelopmentBuild", &StorageController::isDevelopmentBuild)
            .Method("IncreaseWinsCount", &StorageController::IncreaseWinsCount)
            .ExecutionOrder(-990);
    }

private:
    engine::KeyValueStore& Store() const;
};

}  // namespace game
