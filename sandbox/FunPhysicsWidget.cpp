/*
 * Keeps the number of rigid bodies down in fun-physics play. Start either switches the widget off
 * or launches a repeating check, and that check uses the same clean-up as the button.
 */
#include "sandbox/FunPhysicsWidget.h"

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "network/MultiplayerController.h"

namespace game {

TR_REGISTER_COMPONENT(FunPhysicsWidget)

void FunPhysicsWidget::Reflect(engine::TypeBuilder<FunPhysicsWidget>& t) {
    t.Method("OnCleanAllBtn", &FunPhysicsWidget::OnCleanAllBtn);
}

void FunPhysicsWidget::Start() {
    // In other modes the object is deactivated and the routine never started, so no automatic
    // clean-up runs there.
    if (*MultiplayerController::gameType != GameMode::FunPhysics) {
        GetEntity().SetActive(false);
        return;
    }
    StartRoutine(CheckRoutine(), "CheckRoutine");
}

engine::Routine FunPhysicsWidget::CheckRoutine() {
    co_await engine::WaitSeconds(kFirstCheckSeconds);
    while (true) {
        CheckObjCount();
        co_await engine::WaitSeconds(kCheckEverySeconds);
    }
}

void FunPhysicsWidget::CheckObjCount() {
    size_t count = GetWorld().FindObjectsOfType<engine::Rigidbody>().size();
    engine::Log::Info("COUNT RB = " + std::to_string(count));
    // The ceiling itself is allowed: 500 bodies stay, 501 trigger a clean-up.
    if (count > static_cast<size_t>(kMaxRigidBodies)) OnCleanAllBtn();
}

void FunPhysicsWidget::OnCleanAllBtn() {
    engine::World& world = GetWorld();
    engine::NetworkService* net = engine::NetworkService::Get();
    std::vector<engine::Rigidbody*> bodies = world.FindObjectsOfType<engine::Rigidbody>();
    // Walks a list taken before any removal, so the indexes stay steady. With 501 bodies, indexes
    // 0, 2 ... 500 go, which is 251 objects, and 250 remain.
    for (size_t i = 0; i < bodies.size(); i += 2) {
        engine::Entity& object = bodies[i]->GetEntity();
        engine::NetworkView* view = object.GetComponent<engine::NetworkView>();
        // An object with a nonzero view id is removed through the network service; one without, or
        // with no service running, is destroyed in this world only.
        if (view && view->ViewId() != 0 && net)
            net->Destroy(view);
        else
            world.Destroy(&object);
    }
}

}  // namespace game
