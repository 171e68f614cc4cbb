#include "menu/PlayerLevelWidget.h"

#include <algorithm>
#include <string>

#include "core/DataModel.h"
#include "core/StatisticsManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

TR_REGISTER_COMPONENT(PlayerLevelWidget)

void PlayerLevelWidget::Reflect(engine::TypeBuilder<PlayerLevelWidget>& t) {
    t.Field("progressLine", &PlayerLevelWidget::progressLine)
        .Field("playerLevelLabel", &PlayerLevelWidget::playerLevelLabel)
        .Method("OnExpChanged", &PlayerLevelWidget::OnExpChanged);
}

void PlayerLevelWidget::Start() {
    // Bound to this widget: the listener goes when the widget does.
    StatisticsManager::ExpChanged->Add(this, [this] { OnExpChanged(); });
    OnExpChanged();
}

void PlayerLevelWidget::OnExpChanged() {
    if (engine::Text* label = playerLevelLabel.Get())
        label->SetText(std::to_string(DataModel::PlayerLevelIndex()));
    engine::RectTransform* line = progressLine.Get();
    int max = DataModel::CurrentLevelMaxExp();
    if (!line || max <= 0) return;
    float w = line->sizeDelta.x;
    float x = static_cast<float>(DataModel::PlayerExp()) / static_cast<float>(max) * w - w;
    // Past the last threshold the bar stays full rather than sliding out of its frame.
    line->anchoredPosition.x = std::clamp(x, -w, 0.0f);
}

}  // namespace game
