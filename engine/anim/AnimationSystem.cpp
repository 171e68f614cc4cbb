#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {
// After the engine's own systems, so animation reads input and physics of the same frame.
RegisterWorldSystem<AnimationSystem> animationSystemRegistration(200);
}  // namespace

AnimationLibrary& AnimationSystem::Library() {
    if (!library_) library_ = std::make_unique<AnimationLibrary>(GetWorld().ContentDir());
    return *library_;
}

void AnimationSystem::Add(AnimationDriver* driver) {
    if (std::find(drivers_.begin(), drivers_.end(), driver) == drivers_.end())
        drivers_.push_back(driver);
}

void AnimationSystem::Remove(AnimationDriver* driver) {
    auto it = std::find(drivers_.begin(), drivers_.end(), driver);
    if (it == drivers_.end()) return;
    if (updating_) {
        *it = nullptr;
        hasHoles_ = true;
    } else {
        drivers_.erase(it);
    }
}

size_t AnimationSystem::DriverCount() const {
    return drivers_.size() -
           static_cast<size_t>(std::count(drivers_.begin(), drivers_.end(), nullptr));
}

void AnimationSystem::OnAnimationUpdate(double dt) {
    updating_ = true;
    // Event handlers may add or remove drivers; new ones start next frame.
    const size_t count = drivers_.size();
    for (size_t i = 0; i < count; ++i)
        if (AnimationDriver* d = drivers_[i]) d->AdvanceAnimation(static_cast<float>(dt));
    updating_ = false;
    if (hasHoles_) {
        std::erase(drivers_, nullptr);
        hasHoles_ = false;
    }
}

}  // namespace engine
