#pragma once
// The screen of the scene "LoadingScene": a map opened on its own lands here, and the game
// starts properly from the main menu a moment later.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class LoadingScreen : public engine::Component {
    TR_COMPONENT(LoadingScreen, engine::Component)
public:
    std::string nextScene = "MainMenu";
    float delaySeconds = 0.5f;  // long enough for the screen to be seen at all

    static void Reflect(engine::TypeBuilder<LoadingScreen>& t) {
        t.Field("nextScene", &LoadingScreen::nextScene)
            .Field("delaySeconds", &LoadingScreen::delaySeconds);
    }
    void Start() override;

private:
    engine::Routine GoOn();
};

}  // namespace game
