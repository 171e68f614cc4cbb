/*
 * Counts main menu launches in the key-value store and opens the rating window on every
 * askingLauchPeriod-th one. Start makes that decision once; the button handlers close the window,
 * and Yes and Never also store the flag that stops later counting and asking.
 */
#include "menu/ReviewGameWidget.h"

#include <string>

#include "core/DataModel.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/store/KeyValueStore.h"
#include "menu/ScreenManager.h"

namespace game {

TR_REGISTER_COMPONENT(ReviewGameWidget)

namespace {

// The store page of this platform: iOS has its own, every other platform the Android one.
std::string StoreAddress() {
    DataModel* data = DataModel::instance;
    if (!data) return {};
    return engine::Platform::Kind() == engine::PlatformKind::IOS ? data->urlIOS : data->urlAndroid;
}

}  // namespace

void ReviewGameWidget::Reflect(engine::TypeBuilder<ReviewGameWidget>& t) {
    t.Field("window", &ReviewGameWidget::window)
        .Field("askingLauchPeriod", &ReviewGameWidget::askingLauchPeriod)
        .Method("OnBtnYes", &ReviewGameWidget::OnBtnYes)
        .Method("OnBtnLater", &ReviewGameWidget::OnBtnLater)
        .Method("OnBtnNever", &ReviewGameWidget::OnBtnNever);
}

void ReviewGameWidget::Start() {
    Show(false);
    ScreenManager* screens = ScreenManager::instance;
    engine::KeyValueStore& store = GetWorld().Store();
    // Leaves before the count, so launches that start on another screen do not bring the question
    // closer. The check needs ScreenManager to have settled its currentScreen already.
    if (!screens || !screens->IsINMainMenu() || store.GetInt(kNeverAskKey) == 1) return;
    int launches = store.GetInt(kLaunchesKey) + 1;
    store.SetInt(kLaunchesKey, launches);
    store.Save();
    // With a period of 5 the window opens at launches 5, 10 and 15. The test for a positive period
    // also keeps the modulo from dividing by zero.
    if (askingLauchPeriod > 0 && launches % askingLauchPeriod == 0) Show(true);
    // Without a store address Yes would have nowhere to go, so the window is closed again; the
    // launch stays counted.
    if (StoreAddress().empty()) Show(false);
}

void ReviewGameWidget::OnBtnYes() {
    Show(false);
    GetWorld().Store().SetInt(kNeverAskKey, 1);
    GetWorld().Store().Save();
    engine::Browser::OpenURL(StoreAddress());
}

void ReviewGameWidget::OnBtnLater() {
    Show(false);
}

void ReviewGameWidget::OnBtnNever() {
    GetWorld().Store().SetInt(kNeverAskKey, 1);
    GetWorld().Store().Save();
    Show(false);
}

void ReviewGameWidget::Show(bool show) {
    if (engine::Entity* w = window.Get()) w->SetActive(show);
}

}  // namespace game
