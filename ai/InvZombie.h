#pragma once
// A zombie: a bot that the sandbox inventory or the survival mode puts into the room. On maps
// with a navigation mesh its agent walks it; elsewhere it walks straight at its target with a
// character controller, which is then also the body that shots hit.
#include <vector>

#include "ai/BotController.h"
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"
#include "engine/math/Vec.h"

namespace engine {
class CharacterController;
}

namespace game {

class InvZombie : public BotController {
    TR_COMPONENT(InvZombie, BotController)
public:
    static constexpr float kWalkSpeed = 4;  // metres per second on the ground plane

    // The zombies of this world in the order they came, so that counting or looking for them
    // does not search every object.
    static inline engine::PerWorld<std::vector<InvZombie*>> all;
    // Zombies this world saw die, however they came (a survival match, the inventory, the map).
    static inline engine::PerWorld<int> killed;

    engine::Ref<engine::CharacterController> characterController;
    bool useNavMesh = true;
    engine::Vec3 moveDelta;

    static void Reflect(engine::TypeBuilder<InvZombie>& t);

    void OnCreate() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    void MoveToTarget();

protected:
    void OnDied() override;

private:
    void FaceTarget();
};

}  // namespace game
