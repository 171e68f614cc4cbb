/*
 * Shows another client's object slightly in the past, so its movement can be blended between
 * states already received. AddStreamPack stamps each state on arrival and appends it; Update finds
 * the two states around the delayed render time and places the object between them. The buffer has
 * to stay in time order, oldest first, for that search to work.
 */
#include "vehicles/SmoothMove.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"

namespace game {

TR_REGISTER_COMPONENT(SmoothMove)

void SmoothMove::Reflect(engine::TypeBuilder<SmoothMove>& t) {
    t.Field("count", &SmoothMove::count);
}

void SmoothMove::Start() {
    networkView = GetEntity().GetComponent<engine::NetworkView>();
}

double SmoothMove::NetworkTime() const {
    // Without a network service the world's own clock stands in, and both the stamps and the
    // render time use it.
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    return net ? net->Time() : GetWorld().GetTime().time;
}

void SmoothMove::AddStreamPack(const engine::Vec3& recivedPlayerPos,
                               const engine::Quat& recivedPlayerRot) {
    BufferRecord record{recivedPlayerPos, recivedPlayerRot, NetworkTime()};
    BufferedPositions.push_back(record);
    // Dropping the oldest state keeps the buffer at kBufferSize records at most.
    if (BufferedPositions.size() > kBufferSize) BufferedPositions.erase(BufferedPositions.begin());
    // A time of 0 means that no first state is stored yet.
    if (first.time == 0) first = record;
}

void SmoothMove::Place(const BufferRecord& record) {
    GetTransform().SetPositionAndRotation(record.pos, record.rot);
}

void SmoothMove::Update() {
    count = static_cast<int>(BufferedPositions.size());
    engine::NetworkView* view = networkView.Get();
    // The owner moves its object itself; placing it from the buffer would fight that movement.
    if (!view || view->IsMine()) return;
    double renderTime = NetworkTime() - kInterpolationDelay;
    if (count > 1) {
        int last = -1;
        // Ends with the newest state older than the render time, or -1 if there is none, when the
        // oldest state is shown.
        for (int i = 0; i < count; ++i)
            if (BufferedPositions[i].time < renderTime) last = i;
        if (last < 0) {
            Place(BufferedPositions.front());
        } else if (last == count - 1) {
            // Past the newest state the copy waits there: nothing is extrapolated.
            Place(BufferedPositions.back());
        } else {
            const BufferRecord& a = BufferedPositions[last];
            const BufferRecord& b = BufferedPositions[last + 1];
            double span = b.time - a.time;
            // With states at 10.0 and 10.1 seconds and a render time of 10.025, t is 0.25, a
            // quarter of the way from a to b.
            float t = span > 0 ? static_cast<float>((renderTime - a.time) / span) : 1.0f;
            t = engine::Math::Clamp01(t);
            GetTransform().SetPositionAndRotation(engine::Vec3::Lerp(a.pos, b.pos, t),
                                                  engine::Quat::Lerp(a.rot, b.rot, t));
        }
    } else if (count == 1) {
        const BufferRecord& only = BufferedPositions.front();
        // A single state is shown as it is, unless its x is not a number, which would spoil the
        // transform.
        if (!std::isnan(only.pos.x)) Place(only);
    }
}

}  // namespace game
