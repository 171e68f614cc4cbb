#pragma once
// The free-for-all end table: every player by frags, best first, with the coins and experience
// each earned (their frags, at least 1). Each time it opens it pays the local player and counts a
// win when they came first; its buttons lead back to the menu or into the next period.
#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
class Text;
class Transform;
}  // namespace engine

namespace game {

class FinalTable : public engine::Component {
    TR_COMPONENT(FinalTable, engine::Component)
public:
    // The panel of the map scene, once it has been shown.
    static inline engine::Instance<FinalTable> instance;
    engine::Ref<engine::Transform> scrollContent;
    engine::Ref<engine::Entity> finalTableRowPrefab;
    engine::Ref<engine::Text> totalExpLabel;
    engine::Ref<engine::Text> totalCoinsLabel;

    static void Reflect(engine::TypeBuilder<FinalTable>& t);

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;

    void MakeTable();
    static int GetRewardByFrag(int frags);
    void OnLoadMenu();
    void OnPlayAgain();
};

}  // namespace game
