#include "ai/BodyguardsWidget.h"

#include "character/CharacterMotor.h"
#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

TR_REGISTER_COMPONENT(BodyguardsWidget)

void BodyguardsWidget::Reflect(engine::TypeBuilder<BodyguardsWidget>& t) {
    t.Field("callButton", &BodyguardsWidget::callButton)
        .Field("scrollContent", &BodyguardsWidget::scrollContent)
        .Field("bodyguardButtonPrefab", &BodyguardsWidget::bodyguardButtonPrefab)
        .Field("scroll", &BodyguardsWidget::scroll)
        .Field("currentBodyguardIcon", &BodyguardsWidget::currentBodyguardIcon)
        .Method("OnClickMe", &BodyguardsWidget::OnClickMe)
        .Method("CloseWidget", &BodyguardsWidget::CloseWidget)
        .Method("DestroyCurrentBodyguard", &BodyguardsWidget::DestroyCurrentBodyguard);
}

namespace {

void Show(engine::Ref<engine::Entity>& e, bool shown) {
    if (e) e->SetActive(shown);
}

const ShopItem* ShopEntry(std::string_view guardId) {
    DataModel* catalogue = DataModel::instance;
    const engine::Entity* guard = catalogue ? catalogue->GetGuardByShopId(guardId) : nullptr;
    return guard ? guard->GetComponent<ShopItem>() : nullptr;
}

}  // namespace

void BodyguardsWidget::Start() {
    CreateListOfBodyguards();
}

// A bodyguard that was killed, or removed when its owner died, leaves the panel as well, so the
// player can call one again.
void BodyguardsWidget::Update() {
    if (!currentBodyguardIcon || !currentBodyguardIcon->ActiveSelf()) return;
    CharacterMotor* me = CharacterMotor::Local();
    if (me && me->MyBodyguard()) return;
    Show(currentBodyguardIcon, false);
    Show(callButton, anyToCall_);
}

void BodyguardsWidget::CreateListOfBodyguards() {
    DataModel* catalogue = DataModel::instance;
    anyToCall_ = false;
    if (catalogue && bodyguardButtonPrefab && scrollContent) AddBoughtBodyguards(*catalogue);
    // A player who has bought no bodyguard has nobody to call.
    Show(callButton, anyToCall_);
}

void BodyguardsWidget::AddBoughtBodyguards(const DataModel& catalogue) {
    for (const engine::TemplateRef& ref : catalogue.Bodyguards) {
        const engine::Entity* guard = ref.Get();
        const ShopItem* item = guard ? guard->GetComponent<ShopItem>() : nullptr;
        if (!item || !item->IsBought()) continue;
        engine::InstantiateParams params;
        params.parent = scrollContent.Get();
        engine::Entity* button = GetWorld().Instantiate(*bodyguardButtonPrefab, params);
        button->name = item->id;
        button->SetActive(true);
        button->GetTransform().SetLocalScale({1, 1, 1});
        if (auto* image = button->GetComponentInChildren<engine::Image>(true))
            image->sprite = item->icon;
        if (auto* press = button->GetComponentInChildren<engine::Button>(true)) {
            std::string id = item->id;
            press->onClick.AddListener(this, [this, id] { CallGuard(id); });
        }
        anyToCall_ = true;
    }
}

void BodyguardsWidget::OnClickMe() {
    if (!scroll) return;
    if (scroll->ActiveSelf()) {
        scroll->SetActive(false);
        return;
    }
    CharacterMotor* me = CharacterMotor::Local();
    if (me && me->MyBodyguard()) {
        engine::Log::Info("You already have a boduguard " + me->MyBodyguard()->name);
        return;
    }
    scroll->SetActive(true);
}

void BodyguardsWidget::CallGuard(const std::string& guardId) {
    Show(scroll, false);
    CharacterMotor* me = CharacterMotor::Local();
    if (!me) return;
    me->CallBodyguard(guardId);
    if (!me->MyBodyguard()) return;
    if (currentBodyguardIcon) {
        currentBodyguardIcon->SetActive(true);
        engine::Transform& icon = currentBodyguardIcon->GetTransform();
        const ShopItem* item = ShopEntry(guardId);
        auto* image = icon.ChildCount() > 0
                          ? icon.GetChild(0)->GetEntity().GetComponent<engine::Image>()
                          : nullptr;
        if (image && item) image->sprite = item->icon;
    }
    Show(callButton, false);
}

void BodyguardsWidget::CloseWidget() {
    Show(scroll, false);
    Show(callButton, anyToCall_);
}

void BodyguardsWidget::DestroyCurrentBodyguard() {
    engine::Log::Info("DestroyCurrentBodyguard");
    if (CharacterMotor* me = CharacterMotor::Local()) me->DestroyCurrentBodyguard();
    Show(currentBodyguardIcon, false);
    Show(scroll, false);
    Show(callButton, anyToCall_);
}

}  // namespace game
