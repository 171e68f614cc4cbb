#pragma once
// Scene objects that weak devices (or strong ones) do without: ContentOptimizer destroys its
// object by the flags and takes the shadows off everything below it on a weak device;
// DisableOnWeak switches its object off there.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ContentOptimizer : public engine::Component {
    TR_COMPONENT(ContentOptimizer, engine::Component)
public:
    bool DestroyIfWeakDevice = false;
    bool DestroyIfStrongDevice = false;

    static void Reflect(engine::TypeBuilder<ContentOptimizer>& t) {
        t.Field("DestroyIfWeakDevice", &ContentOptimizer::DestroyIfWeakDevice)
            .Field("DestroyIfStrongDevice", &ContentOptimizer::DestroyIfStrongDevice);
    }
    void Start() override;
};

class DisableOnWeak : public engine::Component {
    TR_COMPONENT(DisableOnWeak, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<DisableOnWeak>&) {}
    void Start() override;
};

}  // namespace game
