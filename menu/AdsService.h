#pragma once
// The advertising service as this build has it: a stand-in, honest about being one. A placement
// is ready unless the run says none are (--ads none); showing one covers the screen with a
// placeholder for a few seconds with a skip button, the application paused around it, and
// reports finished, skipped or (with --ads fail) failed.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Enums.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Button;
class Text;
class World;
}  // namespace engine

namespace game {

TR_ENUM(AdsAvailability, int, Ready = 0, None, Fail)
TR_ENUM(ShowResult, int, Failed = 0, Skipped, Finished)

class AdsService {
public:
    static constexpr const char* kDefaultPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";
    // How long a placeholder video plays, in seconds.
    static constexpr float kVideoSeconds = 5;

    // Set by --ads for the whole run.
    static inline AdsAvailability availability = AdsAvailability::Ready;

    static bool IsReady(const std::string& placement);
    // Shows the placement in `world`; `done` runs once, between frames.
    static void Show(engine::World& world, const std::string& placement,
                     std::function<void(ShowResult)> done);
};

// The full-screen placeholder of one video (content/templates/AdPlaceholder).
class AdPlaceholder : public engine::Component {
    TR_COMPONENT(AdPlaceholder, engine::Component)
public:
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Button> skipButton;
    std::string placement;
    float remaining = AdsService::kVideoSeconds;
    bool failing = false;  // reports failure at its first frame, having shown nothing
    std::function<void(ShowResult)> done;

    static void Reflect(engine::TypeBuilder<AdPlaceholder>& t);
    void Start() override;
    void Update() override;
    void Skip();

private:
    void End(ShowResult result);
    bool ended_ = false;
};

}  // namespace game
