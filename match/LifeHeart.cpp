#include "match/LifeHeart.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec.h"

namespace game {

TR_REGISTER_COMPONENT(LifeHeart)

void LifeHeart::Start() {
    float fullScale = GetTransform().LocalScale().x;
    GetTransform().SetLocalScale(engine::Vec3::Zero());
    StartRoutine(GrowIntoView(fullScale), "GrowIntoView");
}

engine::Routine LifeHeart::GrowIntoView(float fullScale) {
    // The last step lands just short of full size; the heart keeps that scale.
    for (float elapsed = 0; elapsed < growSeconds; elapsed += engine::Time::DeltaTime()) {
        GetTransform().SetLocalScale(engine::Vec3::One() * (elapsed / growSeconds * fullScale));
        co_await engine::NextFrame();
    }
}

}  // namespace game
