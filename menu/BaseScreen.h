#pragma once
// One full-screen panel of the menu. Showing a screen links it to the one that was current, so
// that every Back button returns one step; the screen manager does the linking.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Transform;
}

namespace game {

class BaseScreen : public engine::Component {
    TR_COMPONENT(BaseScreen, engine::Component)
public:
    engine::Ref<BaseScreen> previousScreen;
    // Where the menu's camera stands while this screen shows (none: it stays where it is).
    engine::Ref<engine::Transform> cameraPose;

    static void Reflect(engine::TypeBuilder<BaseScreen>& t);

    void OnCreate() override { OnScreenCreated(); }

    virtual void OnScreenCreated() {}
    virtual void MoveToPreviousScreen();
    virtual void MoveToNextScreen() {}
    virtual void OnBackButtonClick();
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void Show();
    virtual void Hide();

protected:
    // Puts the menu's main camera at a pose, free of any parent (gliding there when the camera
    // has a MenuCameraMover).
    static void PutCameraAt(engine::Transform* pose);
};

// The best players' table; it has no behaviour of its own yet.
class HighscoresScreen : public BaseScreen {
    TR_COMPONENT(HighscoresScreen, BaseScreen)
public:
    static void Reflect(engine::TypeBuilder<HighscoresScreen>&) {}
};

}  // namespace game
