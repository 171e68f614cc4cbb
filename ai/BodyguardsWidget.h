#pragma once
// The in-game panel to call a bought bodyguard or dismiss the one that is out: a call button
// that opens the list of owned bodyguards, and the current bodyguard's icon.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
class Transform;
}  // namespace engine

namespace game {

class DataModel;

class BodyguardsWidget : public engine::Component {
    TR_COMPONENT(BodyguardsWidget, engine::Component)
public:
    engine::Ref<engine::Entity> callButton;
    engine::Ref<engine::Transform> scrollContent;
    engine::Ref<engine::Entity> bodyguardButtonPrefab;
    engine::Ref<engine::Entity> scroll;
    engine::Ref<engine::Entity> currentBodyguardIcon;

    static void Reflect(engine::TypeBuilder<BodyguardsWidget>& t);

    void Start() override;
    void Update() override;
    void CreateListOfBodyguards();
    void OnClickMe();
    void CallGuard(const std::string& guardId);
    void CloseWidget();
    void DestroyCurrentBodyguard();

private:
    void AddBoughtBodyguards(const DataModel& catalogue);

    bool anyToCall_ = false;  // the list holds at least one bought bodyguard
};

}  // namespace game
