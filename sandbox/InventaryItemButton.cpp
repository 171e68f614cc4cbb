/*
 * Fills and reads one inventory button through references to its picture, label and lock. The lock
 * picture's active flag is itself the locked state, so IsLocked and the display cannot disagree.
 */
#include "sandbox/InventaryItemButton.h"

#include "engine/core/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

TR_REGISTER_COMPONENT(InventaryItemButton)

void InventaryItemButton::Reflect(engine::TypeBuilder<InventaryItemButton>& t) {
    t.Field("icon", &InventaryItemButton::icon)
        .Field("title", &InventaryItemButton::title)
        .Field("lockImg", &InventaryItemButton::lockImg);
}

// An empty name leaves the current sprite in place.
void InventaryItemButton::SetIcon(const std::string& spriteName) {
    if (engine::Image* image = icon.Get(); image && !spriteName.empty())
        image->SetSprite(spriteName);
}

void InventaryItemButton::SetTitle(const std::string& text) {
    if (engine::Text* label = title.Get()) label->SetText(text);
}

// Only switches the lock on; a button starts unlocked only if its template has the lock picture
// inactive.
void InventaryItemButton::SetLocked() {
    if (engine::Image* lock = lockImg.Get()) lock->GetEntity().SetActive(true);
}

bool InventaryItemButton::IsLocked() const {
    engine::Image* lock = lockImg.Get();
    return lock && lock->GetEntity().ActiveSelf();
}

std::string InventaryItemButton::Title() const {
    engine::Text* label = title.Get();
    return label ? label->text : std::string();
}

}  // namespace game
