#pragma once
// The sandbox inventory window: one tab per catalogue category, one button per item of the
// chosen category; a click spawns the item through the local player's hands.
#include <string>
#include <vector>

#include "core/CatalogueRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
class Transform;
}  // namespace engine

namespace game {

class InventaryItemButton;
class InventoryObject;

class InventaryWidget : public engine::Component {
    TR_COMPONENT(InventaryWidget, engine::Component)
public:
    static constexpr float kLockSeconds = 0.9f;
    static constexpr float kPetLockSeconds = 3.0f;

    engine::Ref<engine::Transform> categoriesTabsContainer;
    engine::Ref<engine::Transform> itemsContainer;
    engine::TemplateRef categoryButtonPrefab;
    engine::TemplateRef inventaryItenButtonPrefab;
    engine::Ref<engine::Entity> window;
    engine::Ref<engine::Entity> mainCallBtn;
    engine::Ref<engine::Entity> loadingLockPanel;
    std::vector<engine::Ref<InventaryItemButton>> items;

    static void Reflect(engine::TypeBuilder<InventaryWidget>& t);

    void Start() override;

    void CteateCategories();
    void CreateItems(const InventoryCategory& category);
    void OnItemClick(const InventoryObject& item);
    void HideLoadingLock();
    void Show();
    void CloseWidget();
    void ShawAllInventoryWidgetUI(bool show);
    void ShawInventoryCallBtn(bool show);

    // The item a button of the window spawns (none for a tab).
    const InventoryObject* ItemOf(const InventaryItemButton& button) const;
    // The name an item's button shows for its template.
    static std::string ShownName(const std::string& templateName);

private:
    engine::Routine HideLockAfter(float seconds);
    std::vector<engine::Ref<engine::Entity>> tabs_;
    std::vector<std::pair<engine::Ref<InventaryItemButton>, std::string>> shown_;
};

}  // namespace game
