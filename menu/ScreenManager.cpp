/*
 * Keeps track of the open menu screen and lets the player walk back through earlier ones.
 * ShowScreen stores the outgoing screen in the new one's previousScreen, so the way back is a
 * chain held by the screens themselves, and HideScreen follows one link of it. currentScreen is
 * the state they share with the Escape handling in Update and with ShownName, which reports what
 * is visible. In a scene that leaves currentScreen unset, Start has to run before IsINMainMenu can
 * be true.
 */
#include "menu/ScreenManager.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"

namespace game {

TR_REGISTER_COMPONENT(ScreenManager)

namespace {
constexpr const char* kMenuScene = "MainMenu";
}

void ScreenManager::Reflect(engine::TypeBuilder<ScreenManager>& t) {
    t.Field("currentScreen", &ScreenManager::currentScreen)
        .Field("mainMenuScreen", &ScreenManager::mainMenuScreen)
        .Field("multiplayerConnectScreen", &ScreenManager::multiplayerConnectScreen)
        .Field("bankScreen", &ScreenManager::bankScreen)
        .Field("gameTypeSelectScreen", &ScreenManager::gameTypeSelectScreen)
        .Field("gameConnectionScreen", &ScreenManager::gameConnectionScreen)
        .Field("loadSavedGameScreen", &ScreenManager::loadSavedGameScreen)
        .Field("highscoresScreen", &ScreenManager::highscoresScreen)
        .Field("settingsScreen", &ScreenManager::settingsScreen)
        .Field("shopScreen", &ScreenManager::shopScreen)
        .Field("freeMoneyScreen", &ScreenManager::freeMoneyScreen)
        .Field("gamblingScreen", &ScreenManager::gamblingScreen)
        .Field("singleModeScreen", &ScreenManager::singleModeScreen)
        .Field("loadingIndicator", &ScreenManager::loadingIndicator)
        .Method("ShowScreenNamed", &ScreenManager::ShowScreenNamed)
        .Method("ShowLoading", &ScreenManager::ShowLoading)
        // Up before the screens, which reach it when they first run.
        .ExecutionOrder(-900);
}

void ScreenManager::OnCreate() {
    // A second manager leaves the first one registered; OnDestroy matches this by clearing the
    // instance only when it is its own.
    if (!instance) instance = this;
}

void ScreenManager::Start() {
    if (!currentScreen) currentScreen = mainMenuScreen;
    // The main menu runs its own showing when it first runs; a scene that starts on another
    // screen shows that one as a click would have.
    BaseScreen* first = currentScreen.Get();
    if (first && first != mainMenuScreen.Get() && first->GetEntity().ActiveSelf()) first->Show();
}

void ScreenManager::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    // Escape while typing ends the typing only.
    if (auto* ui = GetWorld().System<engine::UiSystem>(); ui && ui->Selected()) return;
    // On the main menu Escape does nothing, as there is no screen to go back to.
    BaseScreen* current = currentScreen.Get();
    if (current && current != mainMenuScreen.Get()) current->OnBackButtonClick();
}

void ScreenManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void ScreenManager::ShowScreen(BaseScreen* screen) {
    if (!screen) return;
    // Has to be read before currentScreen changes below. Going from the menu to the shop and then
    // the bank gives shop.previousScreen = menu and bank.previousScreen = shop, so hiding the bank
    // shows the shop again.
    screen->previousScreen = currentScreen;
    if (BaseScreen* current = currentScreen.Get()) current->Hide();
    screen->Show();
    // Changed last: while Hide and Show run, currentScreen still names the old screen.
    currentScreen = screen;
}

void ScreenManager::HideScreen(BaseScreen* screen) {
    if (!screen) return;
    screen->Hide();
    BaseScreen* previous = screen->previousScreen.Get();
    // A screen shown first has no way back; the main menu is always there.
    if (!previous) previous = mainMenuScreen.Get();
    if (previous) previous->Show();
    currentScreen = previous;
}

void ScreenManager::ShowLoading(bool show) {
    if (engine::Entity* indicator = loadingIndicator.Get()) indicator->SetActive(show);
}

void ScreenManager::ShowLoadingIfAny(bool show) {
    if (ScreenManager* manager = instance) manager->ShowLoading(show);
}

bool ScreenManager::IsINMainMenu() const {
    // An unset currentScreen gives false, even when mainMenuScreen is unset too and both pointers
    // would be null.
    return currentScreen && currentScreen.Get() == mainMenuScreen.Get();
}

bool ScreenManager::IsInMenuScene() {
    // Asks the world for the active scene's name, so it also works where no ScreenManager exists.
    engine::World* world = engine::World::Current();
    return world && world->Scenes().ActiveSceneName() == kMenuScene;
}

namespace {

bool IsPanelName(const std::string& name) {
    return name.ends_with("Panel") || name.ends_with("Window");
}

// The last open panel in drawing order, which is the front-most.
void FindOpenPanel(engine::Entity& e, std::string& found) {
    for (engine::Transform* child : e.GetTransform().Children()) {
        engine::Entity& c = child->GetEntity();
        // A closed child is skipped with everything below it, since nothing under it can be on
        // screen.
        if (!c.ActiveSelf()) continue;
        // Later matches overwrite earlier ones, and a panel inside another is visited after its
        // parent. With open siblings "APanel" and "BWindow", the result is "BWindow".
        if (IsPanelName(c.name)) found = c.name;
        FindOpenPanel(c, found);
    }
}

}  // namespace

std::string ScreenManager::ShownName() const {
    if (engine::Entity* indicator = loadingIndicator.Get(); indicator && indicator->ActiveSelf())
        return indicator->name;
    BaseScreen* current = currentScreen.Get();
    if (!current) return {};
    // The screen's own name is the starting value and remains the answer when no panel is open.
    std::string shown = current->GetEntity().name;
    FindOpenPanel(current->GetEntity(), shown);
    return shown;
}

BaseScreen* ScreenManager::ScreenNamed(const std::string& field) const {
    // The two arrays are matched by position: names[i] must be the field name of screens[i]. A new
    // screen goes into both at the same index.
    const engine::Ref<BaseScreen>* screens[] = {
        &mainMenuScreen,       &multiplayerConnectScreen, &bankScreen,       &gameTypeSelectScreen,
        &gameConnectionScreen, &loadSavedGameScreen,      &highscoresScreen, &settingsScreen,
        &shopScreen,           &freeMoneyScreen,          &gamblingScreen,   &singleModeScreen};
    const char* names[] = {
        "mainMenuScreen",       "multiplayerConnectScreen", "bankScreen",
        "gameTypeSelectScreen", "gameConnectionScreen",     "loadSavedGameScreen",
        "highscoresScreen",     "settingsScreen",           "shopScreen",
        "freeMoneyScreen",      "gamblingScreen",           "singleModeScreen"};
    for (size_t i = 0; i < std::size(names); ++i)
        if (field == names[i]) return screens[i]->Get();
    return nullptr;
}

void ScreenManager::ShowScreenNamed(const std::string& field) {
    // Null stands both for an unknown name and for a known field with no screen assigned. Either
    // way the error is logged and the current screen stays open.
    BaseScreen* screen = ScreenNamed(field);
    if (!screen) {
        engine::Log::Error("ShowScreenNamed: the menu has no screen " + field);
        return;
    }
    ShowScreen(screen);
}

}  // namespace game
