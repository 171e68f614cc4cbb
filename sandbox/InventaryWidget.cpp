/*
 * Builds the inventory window in two levels and turns clicks into spawned objects. Start hooks the
 * open and close buttons, then CteateCategories makes the tabs and fills the item list from the
 * first category; a tab click runs CreateItems again for its own category. Item buttons remember
 * template names and look the prototype up when needed. OnItemClick passes the item to the local
 * player's hands and covers the window with a lock panel that a named routine takes away.
 */
#include "sandbox/InventaryWidget.h"

#include <cctype>

#include "core/DataModel.h"
#include "core/GameEnums.h"
#include "core/InventoryObject.h"
#include "core/ShopItem.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "network/MultiplayerController.h"
#include "sandbox/InventaryItemButton.h"
#include "sandbox/PlayerInventaryManager.h"

namespace game {

TR_REGISTER_COMPONENT(InventaryWidget)

namespace {

void SetShown(const engine::Ref<engine::Entity>& ref, bool show) {
    if (engine::Entity* e = ref.Get()) e->SetActive(show);
}

// An item without a ShopItem is not for sale and so counts as unlocked.
bool IsLocked(const engine::Entity& item) {
    const auto* shop = item.GetComponent<ShopItem>();
    return shop && !shop->IsBought();
}

// The shop's icon wins when it has a name; otherwise the inventory object's own icon name is used,
// which may be empty.
std::string IconName(const engine::Entity& item, const InventoryObject& inv) {
    const auto* shop = item.GetComponent<ShopItem>();
    if (shop && !shop->icon.Name().empty()) return shop->icon.Name();
    return inv.itemIcon.Name();
}

}  // namespace

// "Prop_TrafficCone" reads "Traffic Cone": the kind before the first '_' goes, and the words run
// together in the name come apart.
std::string InventaryWidget::ShownName(const std::string& templateName) {
    // Only the first '_' cuts: "Pet_BigRed_Dog" becomes "BigRed_Dog" here and "Big Red Dog" after
    // the loop. A name without '_' is kept whole.
    size_t cut = templateName.find('_');
    std::string name = cut == std::string::npos ? templateName : templateName.substr(cut + 1);
    std::string shown;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        // A space goes in only between a lower-case and an upper-case letter, so a run of capitals
        // stays together and "TNTBox" is unchanged. The cast matters because these functions are
        // undefined for negative char values.
        bool wordStart = i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
                         std::islower(static_cast<unsigned char>(name[i - 1]));
        if (c == '_') c = ' ';
        if (wordStart) shown += ' ';
        shown += c;
    }
    return shown;
}

namespace {

// Null when the template cannot be instantiated. The scale is set after parenting, so the button
// ends at local scale 1 under its container.
engine::Entity* MakeButton(engine::World& world, const engine::TemplateRef& prefab,
                           engine::Transform* parent) {
    engine::Entity* e = world.InstantiateTemplate(prefab.Name());
    if (!e) return nullptr;
    e->GetTransform().SetParent(parent, false);
    e->GetTransform().SetLocalScale({1, 1, 1});
    return e;
}

}  // namespace

void InventaryWidget::Reflect(engine::TypeBuilder<InventaryWidget>& t) {
    t.Field("categoriesTabsContainer", &InventaryWidget::categoriesTabsContainer)
        .Field("itemsContainer", &InventaryWidget::itemsContainer)
        .Field("categoryButtonPrefab", &InventaryWidget::categoryButtonPrefab)
        .Field("inventaryItenButtonPrefab", &InventaryWidget::inventaryItenButtonPrefab)
        .Field("window", &InventaryWidget::window)
        .Field("mainCallBtn", &InventaryWidget::mainCallBtn)
        .Field("loadingLockPanel", &InventaryWidget::loadingLockPanel)
        .Method("Show", &InventaryWidget::Show)
        .Method("CloseWidget", &InventaryWidget::CloseWidget)
        .Method("HideLoadingLock", &InventaryWidget::HideLoadingLock);
}

void InventaryWidget::Start() {
    if (engine::Entity* call = mainCallBtn.Get())
        if (auto* button = call->GetComponent<engine::Button>())
            button->onClick.AddListener(this, [this] { Show(); });
    if (engine::Entity* w = window.Get())
        if (engine::Transform* close = w->GetTransform().Find("Close"))
            if (auto* button = close->GetEntity().GetComponent<engine::Button>())
                button->onClick.AddListener(this, [this] { CloseWidget(); });
    // The lists are built before the window is hidden, so the first opening already shows the
    // first category.
    CteateCategories();
    CloseWidget();
    // Only the sandbox modes spawn objects.
    GameMode mode = *MultiplayerController::gameType;
    if (mode != GameMode::Sandbox && mode != GameMode::FunPhysics) GetEntity().SetActive(false);
}

// Can be called again: the old tabs are destroyed and forgotten before new ones are made, even
// when there is no data model to build from.
void InventaryWidget::CteateCategories() {
    for (auto& tab : tabs_)
        if (tab) GetWorld().Destroy(tab.Get());
    tabs_.clear();
    DataModel* data = DataModel::instance;
    if (!data) return;
    for (const InventoryCategory& category : data->InventoryCategories) {
        engine::Entity* tab =
            MakeButton(GetWorld(), categoryButtonPrefab, categoriesTabsContainer.Get());
        if (!tab) break;
        tab->name = "Tab_" + category.name;
        tabs_.emplace_back(tab);
        if (auto* button = tab->GetComponent<InventaryItemButton>()) {
            button->SetIcon(category.icon.Name());
            button->SetTitle(category.name);
        }
        // The handler keeps the category's type and not a reference to it, then asks the data
        // model again on the click; a type no longer found there does nothing.
        InventoryCategoryType type = category.categoryType;
        if (auto* click = tab->GetComponent<engine::Button>())
            click->onClick.AddListener(this, [this, type] {
                if (DataModel* d = DataModel::instance)
                    if (const InventoryCategory* c = d->GetInvCategory(type)) CreateItems(*c);
            });
    }
    if (!data->InventoryCategories.empty()) CreateItems(data->InventoryCategories.front());
}

// items and shown_ are filled in step and must be cleared together, or ItemOf would search entries
// for destroyed buttons.
void InventaryWidget::CreateItems(const InventoryCategory& category) {
    for (auto& item : items)
        if (item) GetWorld().Destroy(&item->GetEntity());
    items.clear();
    shown_.clear();
    DataModel* data = DataModel::instance;
    if (!data) return;
    for (const engine::TemplateRef& ref : category.items) {
        // The prototype is only read, for its icon, lock and components; the entity made below is
        // the button, not the item.
        const engine::Entity* prototype = ref.Get();
        const InventoryObject* inv =
            prototype ? prototype->GetComponent<InventoryObject>() : nullptr;
        // Only what the hands can spawn has a button.
        if (!inv) continue;
        engine::Entity* e = MakeButton(GetWorld(), inventaryItenButtonPrefab, itemsContainer.Get());
        if (!e) break;
        auto* button = e->GetComponent<InventaryItemButton>();
        if (!button) continue;
        e->name = "Item_" + ref.Name();
        button->SetIcon(IconName(*prototype, *inv));
        button->SetTitle(ShownName(ref.Name()));
        if (IsLocked(*prototype)) button->SetLocked();
        // A copied name lets the click handler and shown_ work without the category record or the
        // prototype pointer staying valid.
        std::string name = ref.Name();
        if (auto* click = e->GetComponent<engine::Button>())
            click->onClick.AddListener(this, [this, name] {
                const engine::Entity* p = engine::TemplateRef(name).Get();
                if (const InventoryObject* item = p ? p->GetComponent<InventoryObject>() : nullptr)
                    OnItemClick(*item);
            });
        items.emplace_back(button);
        shown_.emplace_back(button, name);
    }
}

// Matches the button by address, then resolves its template name. Null also when the template is
// gone or has no InventoryObject.
const InventoryObject* InventaryWidget::ItemOf(const InventaryItemButton& button) const {
    for (const auto& [ref, name] : shown_) {
        if (ref.Get() != &button) continue;
        const engine::Entity* p = engine::TemplateRef(name).Get();
        return p ? p->GetComponent<InventoryObject>() : nullptr;
    }
    return nullptr;
}

// The purchase state is checked again at the click, so an item bought after the list was built
// spawns even if its button still shows the lock.
void InventaryWidget::OnItemClick(const InventoryObject& item) {
    if (IsLocked(item.GetEntity())) return;
    if (PlayerInventaryManager* hands = PlayerInventaryManager::Local()) hands->CreateItem(item);
    SetShown(loadingLockPanel, true);
    // Stops the timer of an earlier click, which would otherwise lift the panel too soon. With a
    // second click at 0.5 s, the first timer would end at 0.9 s, while the new one holds until 1.4
    // s.
    StopRoutine("HideLockAfter");
    if (item.category == InventoryCategoryType::Pets) {
        // Pets hold the lock for 3 seconds, against 0.9 for other items, and also close the
        // window.
        StartRoutine(HideLockAfter(kPetLockSeconds), "HideLockAfter");
        CloseWidget();
    } else {
        StartRoutine(HideLockAfter(kLockSeconds), "HideLockAfter");
    }
}

engine::Routine InventaryWidget::HideLockAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    HideLoadingLock();
}

void InventaryWidget::HideLoadingLock() {
    SetShown(loadingLockPanel, false);
}

// Toggles, so the same call button opens and closes the window.
void InventaryWidget::Show() {
    if (engine::Entity* w = window.Get()) w->SetActive(!w->ActiveSelf());
}

void InventaryWidget::CloseWidget() {
    SetShown(window, false);
}

// Showing this way opens the window as well as the call button; ShawInventoryCallBtn leaves the
// window as it is.
void InventaryWidget::ShawAllInventoryWidgetUI(bool show) {
    SetShown(mainCallBtn, show);
    SetShown(window, show);
}

void InventaryWidget::ShawInventoryCallBtn(bool show) {
    SetShown(mainCallBtn, show);
}

}  // namespace game
