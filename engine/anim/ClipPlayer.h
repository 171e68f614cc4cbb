#pragma once
// Plays single clips on an object without a state machine: one clip at a time by name, with an
// optional cross-fade. Clip events and curves behave as under an Animator, and so does the
// restart rule: Play of the clip playing now, without a normalised time, lets it run on. A clip
// that does not loop stops playing at its end and holds its last pose; Play then starts it over.
// Disabling stops playback and puts the animated properties back to rest.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimationPose.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class ClipPlayer : public Component, public AnimationDriver {
    TR_COMPONENT(ClipPlayer, Component)
public:
    AssetRef<AnimationClip> clip;                // the default clip
    std::vector<AssetRef<AnimationClip>> clips;  // the others it can play by name
    bool playAutomatically = true;               // play the default clip when enabled
    float speed = 1;

    static void Reflect(TypeBuilder<ClipPlayer>& t) {
        t.Field("clip", &ClipPlayer::clip)
            .Field("clips", &ClipPlayer::clips)
            .Field("playAutomatically", &ClipPlayer::playAutomatically)
            .Field("speed", &ClipPlayer::speed);
    }

    // False (and one warning line per name) when it has no such clip.
    bool Play();
    bool Play(std::string_view clipName, std::optional<float> normalizedTime = std::nullopt);
    bool CrossFade(std::string_view clipName, float durationSeconds,
                   std::optional<float> normalizedTime = std::nullopt);
    void Stop();
    // Overrides the loop flag of the clip playing now, until another clip is played.
    void SetLooping(bool loop);

    bool IsPlaying() const;
    bool IsPlaying(std::string_view clipName) const;
    bool IsLooping() const { return current_.loop; }
    std::string CurrentClipName() const;  // also of a finished clip holding its pose
    float NormalizedTime() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void AdvanceAnimation(float deltaSeconds) override;

private:
    struct Playing {
        std::shared_ptr<AnimationClip> clip;
        double time = 0;
        bool fresh = true;
        bool loop = false;
    };
    std::shared_ptr<AnimationClip> Find(std::string_view clipName);
    void Begin(std::shared_ptr<AnimationClip> c, float normalizedTime);
    bool Advance(Playing& p, double delta);
    void ApplyPose();
    void AddPose(const Playing& p, float weight);
    const std::vector<int>& TargetsOf(const AnimationClip& c);
    void Warn(const std::string& text);

    Playing current_, fading_;
    float fadeDuration_ = 0, fadeElapsed_ = 0;
    unsigned generation_ = 0;  // counts switches, so an advance overtaken by one stops
    AnimationPose pose_;
    std::map<std::pair<std::string, CurveProperty>, int> targetIndex_;
    std::unordered_map<const AnimationClip*, std::vector<int>> curveTargets_;
    std::unordered_set<std::string> warned_;
};

}  // namespace engine
