#pragma once
// The rows and tiles that the menus build from templates: taken down last to first, their
// buttons' listeners removed first, and out of their container at once so that the new ones
// alone are laid out this frame.
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace game {

template <class T>
void DestroyListItems(std::vector<engine::Ref<T>>& items) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        T* item = it->Get();
        if (!item) continue;
        if (auto* button = item->template GetComponent<engine::Button>())
            button->onClick.RemoveAllListeners();
        item->GetTransform().SetParent(nullptr, false);
        item->GetEntity().SetActive(false);
        item->GetWorld().Destroy(&item->GetEntity());
    }
    items.clear();
}

}  // namespace game
