#pragma once
// The transform properties an animation writes under its object: where they are, the values
// they had before any animation touched them, and the values blended for the current frame.
// A property is written only while some clip animates it; when none does any more it gets its
// rest value back once, so code may move it again.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"

namespace engine {

class Transform;

class AnimationPose {
public:
    // Adds the property `path`/`property` under `root`, taking its rest value now; its index.
    // `found` is false when no transform has that path; the index is valid either way.
    int Bind(Transform& root, const std::string& path, CurveProperty property, bool& found);
    size_t Count() const { return targets_.size(); }
    // Puts every touched property back to its rest value and forgets all targets.
    void Unbind();

    // A frame: BeginFrame, then per layer AddSample for each playing state's curves and
    // EndLayer, then Apply.
    void BeginFrame();
    // `sample` is a position, an Euler rotation in degrees or a scale; `weight` that of the
    // state within its layer.
    void AddSample(int target, const Vec3& sample, float weight);
    void EndLayer(float layerWeight);
    void Apply();

private:
    struct Target {
        Ref<Transform> transform;
        CurveProperty property = CurveProperty::Position;
        Vec3 restVec;
        Quat restRot;
        Vec3 vec;  // position or scale of this frame
        Quat rot;
        bool touched = false, wasTouched = false;
        // The current layer's blend of its states.
        Vec3 layerVec;
        Quat layerRot;
        float layerWeight = 0;
        unsigned layerStamp = 0;
    };
    void Write(Target& t, const Vec3& vec, const Quat& rot);

    std::vector<Target> targets_;
    std::vector<int> layerTouched_;
    unsigned layerStamp_ = 1;
};

}  // namespace engine
