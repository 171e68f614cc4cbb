#pragma once
// Shows a vehicle that another client simulates: the owner's state stream hands it each pose it
// receives, and every frame the copy sits where the owner had it 0.2 s ago on the shared network
// clock, between the two received poses around that moment. It never guesses past the newest.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {
class NetworkView;
}  // namespace engine

namespace game {

class SmoothMove : public engine::Component {
    TR_COMPONENT(SmoothMove, engine::Component)
public:
    struct BufferRecord {
        engine::Vec3 pos;
        engine::Quat rot;
        double time = 0;
    };

    static constexpr size_t kBufferSize = 4;
    static constexpr double kInterpolationDelay = 0.2;

    std::vector<BufferRecord> BufferedPositions;  // oldest first
    engine::Ref<engine::NetworkView> networkView;
    BufferRecord first;
    int count = 0;

    static void Reflect(engine::TypeBuilder<SmoothMove>& t);

    void Start() override;
    void Update() override;

    void AddStreamPack(const engine::Vec3& recivedPlayerPos, const engine::Quat& recivedPlayerRot);

private:
    double NetworkTime() const;
    void Place(const BufferRecord& record);
};

}  // namespace game
