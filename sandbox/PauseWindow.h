#pragma once
// The pause window of a map: back to the menu, resume, and (except in the physics playground)
// the way to save the sandbox world.
#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
}

namespace game {

class PauseWindow : public engine::Component {
    TR_COMPONENT(PauseWindow, engine::Component)
public:
    static inline engine::Instance<PauseWindow> instance;
    engine::Ref<engine::Entity> saveGamePanel;
    bool isOpened = false;
    engine::Ref<engine::Entity> saveGameBtn;

    static void Reflect(engine::TypeBuilder<PauseWindow>& t);
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    void OnLoadMenu();
    void OnResume();
    void ShowSaveGamePanel(bool show);
    void Open() {}
    void Exit() {}
};

}  // namespace game
