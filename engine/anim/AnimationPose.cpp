/*
 * Blends sampled curve values into transform properties in two stages. Samples of one layer first
 * mix into a layer value, then EndLayer lays that over the frame value, which BeginFrame started
 * at rest. Apply writes the outcome to the transforms. Targets are addressed by the index Bind
 * returned, which holds until Unbind clears the list.
 */
#include "engine/anim/AnimationPose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {


int AnimationPose::Bind(Transform& root, const std::string& path, CurveProperty property,
                        bool& found) {
    Transform* transform = path.empty() ? &root : root.Find(path);
    found = transform != nullptr;
    Target t;
    t.transform.Reset(transform);
    t.property = property;
    if (transform) {
        t.restVec =
            property == CurveProperty::Scale ? transform->LocalScale() : transform->LocalPosition();
        t.restRot = transform->LocalRotation();
    }
    // Added even without a transform, so the indices of later targets do not shift; AddSample and
    // Write skip such a target.
    targets_.push_back(t);
    return static_cast<int>(targets_.size() - 1);
}

void AnimationPose::Unbind() {
    for (Target& t : targets_)
        if (t.wasTouched) Write(t, t.restVec, t.restRot);
    targets_.clear();
    layerTouched_.clear();
}

void AnimationPose::BeginFrame() {
    for (Target& t : targets_) {
        t.vec = t.restVec;
        t.rot = t.restRot;
        t.touched = false;
    }
}

void AnimationPose::AddSample(int target, const Vec3& sample, float weight) {
    if (weight <= 0) return;
    Target& t = targets_[target];
    if (!t.transform) return;
    bool rotation = t.property == CurveProperty::Rotation;
    // An old stamp marks the first sample of this layer, so raising layerStamp_ in EndLayer
    // restarts the blend of every target without a loop.
    if (t.layerStamp != layerStamp_) {
        t.layerStamp = layerStamp_;
        t.layerWeight = weight;
        if (rotation)
            t.layerRot = Quat::Euler(sample);
        else
            t.layerVec = sample;
        layerTouched_.push_back(target);
        return;
    }
    // Running weighted mean: weights 0.25 and then 0.75 give total 1 and share 0.75, so the first
    // sample keeps a quarter.
    float total = t.layerWeight + weight;
    float share = weight / total;
    if (rotation)
        t.layerRot = Quat::Slerp(t.layerRot, Quat::Euler(sample), share);
    else
        t.layerVec = Vec3::LerpUnclamped(t.layerVec, sample, share);
    t.layerWeight = total;
}

void AnimationPose::EndLayer(float layerWeight) {
    for (int index : layerTouched_) {
        Target& t = targets_[index];
        // A state fading in alone covers only its share; the rest shows what lies below.
        float f = std::clamp(t.layerWeight, 0.0f, 1.0f) * layerWeight;
        if (t.property == CurveProperty::Rotation)
            t.rot = Quat::Slerp(t.rot, t.layerRot, f);
        else
            t.vec = Vec3::LerpUnclamped(t.vec, t.layerVec, f);
        t.touched = true;
    }
    layerTouched_.clear();
    ++layerStamp_;
}

void AnimationPose::Apply() {
    for (Target& t : targets_) {
        // wasTouched remembers the previous frame, so a property that is no longer animated is
        // written back to rest in one frame and then left alone.
        if (t.touched)
            Write(t, t.vec, t.rot);
        else if (t.wasTouched)
            Write(t, t.restVec, t.restRot);
        t.wasTouched = t.touched;
    }
}

void AnimationPose::Write(Target& t, const Vec3& vec, const Quat& rot) {
    Transform* transform = t.transform.Get();
    if (!transform) return;
    switch (t.property) {
        case CurveProperty::Position:
            if (!(transform->LocalPosition() == vec)) transform->SetLocalPosition(vec);
            break;
        case CurveProperty::Scale:
            if (!(transform->LocalScale() == vec)) transform->SetLocalScale(vec);
            break;
        case CurveProperty::Rotation:
            if (!(transform->LocalRotation() == rot)) transform->SetLocalRotation(rot);
            break;
    }
}

}  // namespace engine
