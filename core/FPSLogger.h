#pragma once
// The frame-rate counter of development builds: frames per second over each half second, with
// the lowest and highest seen, drawn over the game with the network's round-trip time.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class FPSLogger : public engine::Component {
    TR_COMPONENT(FPSLogger, engine::Component)
public:
    float FpsUpdateInterval = 0.5f;
    float accum = 0;
    int frames = 0;
    float timeLeft = 0;
    int currnetFPS = 0;
    int minFPS = 1000;
    int maxFPS = 0;

    static void Reflect(engine::TypeBuilder<FPSLogger>& t) {
        t.Field("FpsUpdateInterval", &FPSLogger::FpsUpdateInterval);
    }
    void Start() override;
    void Update() override;
    // One frame of `frameSeconds` at `timeScale`.
    void Count(float frameSeconds, float timeScale);
};

}  // namespace game
