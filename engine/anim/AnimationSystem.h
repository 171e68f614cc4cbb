#pragma once
// Advances every enabled animator and clip player of a world once a frame, between the
// per-frame and the late callbacks, and holds the world's animation assets.
#include <memory>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/WorldSystem.h"

namespace engine {

// Something the animation system advances: an animator or a clip player.
class AnimationDriver {
public:
    virtual ~AnimationDriver() = default;
    virtual void AdvanceAnimation(float deltaSeconds) = 0;
};

class AnimationSystem : public WorldSystem {
public:
    AnimationLibrary& Library();

    // Drivers are advanced in the order they were added; one added during an update waits for
    // the next frame.
    void Add(AnimationDriver* driver);
    void Remove(AnimationDriver* driver);
    size_t DriverCount() const;

    void OnAnimationUpdate(double dt) override;

private:
    std::unique_ptr<AnimationLibrary> library_;
    std::vector<AnimationDriver*> drivers_;  // removed ones are none until the update ends
    bool updating_ = false;
    bool hasHoles_ = false;
};

}  // namespace engine
