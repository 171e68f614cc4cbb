#pragma once
// The clean-up control of fun-physics play: every few seconds it counts the scene's rigid
// bodies and, past a ceiling, removes every second one; its button does the same at once.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class FunPhysicsWidget : public engine::Component {
    TR_COMPONENT(FunPhysicsWidget, engine::Component)
public:
    static constexpr float kFirstCheckSeconds = 1;
    static constexpr float kCheckEverySeconds = 5;
    static constexpr int kMaxRigidBodies = 500;

    static void Reflect(engine::TypeBuilder<FunPhysicsWidget>& t);

    void Start() override;

    void CheckObjCount();
    // Removes the objects of the 1st, 3rd, 5th ... rigid body of the scene.
    void OnCleanAllBtn();

private:
    engine::Routine CheckRoutine();
};

}  // namespace game
