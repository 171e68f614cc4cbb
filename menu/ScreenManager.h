#pragma once
// Switches the menu's screens: showing one hides the current one and remembers it as the new
// screen's way back. One instance lives in the menu scene; only the first one registers.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "menu/BaseScreen.h"

namespace engine {
class Entity;
}

namespace game {

class ScreenManager : public engine::Component {
    TR_COMPONENT(ScreenManager, engine::Component)
public:
    static inline engine::Instance<ScreenManager> instance;

    engine::Ref<BaseScreen> currentScreen;
    engine::Ref<BaseScreen> mainMenuScreen;
    engine::Ref<BaseScreen> multiplayerConnectScreen;
    engine::Ref<BaseScreen> bankScreen;
    engine::Ref<BaseScreen> gameTypeSelectScreen;
    engine::Ref<BaseScreen> gameConnectionScreen;
    engine::Ref<BaseScreen> loadSavedGameScreen;
    engine::Ref<BaseScreen> highscoresScreen;
    engine::Ref<BaseScreen> settingsScreen;
    engine::Ref<BaseScreen> shopScreen;
    engine::Ref<BaseScreen> freeMoneyScreen;
    engine::Ref<BaseScreen> gamblingScreen;
    engine::Ref<BaseScreen> singleModeScreen;
    engine::Ref<engine::Entity> loadingIndicator;

    static void Reflect(engine::TypeBuilder<ScreenManager>& t);

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;
    // The Escape (back) key goes back one screen, as the screen's Back button does.
    void Update() override;

    void ShowScreen(BaseScreen* screen);
    void HideScreen(BaseScreen* screen);
    void ShowLoading(bool show);
    // The same on the menu's manager, when there is one.
    static void ShowLoadingIfAny(bool show);
    bool IsINMainMenu() const;
    static bool IsInMenuScene();

    // What the player sees: the name of the shown screen's object, or of the panel or window
    // open over it (the front-most), or "LoadingIndicator" while that covers everything.
    std::string ShownName() const;

    // For the menu's buttons: shows the screen whose field has this name ("settingsScreen").
    void ShowScreenNamed(const std::string& field);
    BaseScreen* ScreenNamed(const std::string& field) const;
};

}  // namespace game
