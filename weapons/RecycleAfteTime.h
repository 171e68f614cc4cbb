#pragma once
// Gives its object back to the pool (or destroys it, if it came from none) a while after it
// appears, every time it appears.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class RecycleAfteTime : public engine::Component {
    TR_COMPONENT(RecycleAfteTime, engine::Component)
public:
    float time = 2;  // seconds

    static void Reflect(engine::TypeBuilder<RecycleAfteTime>& t) {
        t.Field("time", &RecycleAfteTime::time);
    }

    void Start() override;

private:
    engine::Routine RecycleLater();
};

}  // namespace game
