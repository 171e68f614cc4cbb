/*
 * Plays a placeholder video and reports how it ended. Show builds the placeholder and hands it the
 * callback; from then on the placeholder counts down, is skipped or fails, and each of these goes
 * through End. End undoes the application pause if there was one, destroys the placeholder and
 * passes on the result. When the placeholder cannot be built, Show reports the failure itself.
 */
#include "menu/AdsService.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

TR_REGISTER_COMPONENT(AdPlaceholder)

bool AdsService::IsReady(const std::string& placement) {
    return !placement.empty() && availability != AdsAvailability::None;
}

void AdsService::Show(engine::World& world, const std::string& placement,
                      std::function<void(ShowResult)> done) {
    engine::World::Scope scope(world);
    engine::Entity* root = world.InstantiateTemplate("AdPlaceholder");
    AdPlaceholder* ad = root ? root->GetComponent<AdPlaceholder>() : nullptr;
    if (!ad) {
        // Without its placeholder the video cannot play: a failure, never a hang.
        engine::Log::Error("The advertisement placeholder is missing");
        if (root) world.Destroy(root);
        if (done) done(ShowResult::Failed);
        return;
    }
    root->name = "AdPlaceholder";  // as the summary and the scripts name what is in front
    // These fields are filled after the template is built, so Start, which reads failing, has to
    // run later than InstantiateTemplate.
    ad->placement = placement;
    ad->failing = availability == AdsAvailability::Fail;
    ad->done = std::move(done);
}

void AdPlaceholder::Reflect(engine::TypeBuilder<AdPlaceholder>& t) {
    t.Field("countdown", &AdPlaceholder::countdown)
        .Field("skipButton", &AdPlaceholder::skipButton)
        .Method("Skip", &AdPlaceholder::Skip);
}

void AdPlaceholder::Start() {
    if (failing) {
        GetEntity().SetActive(false);
        End(ShowResult::Failed);
        return;
    }
    if (engine::Button* skip = skipButton.Get())
        skip->onClick.AddListener(this, [this] { Skip(); });
    // The video takes the device: the game goes to the background until it ends.
    GetWorld().SetApplicationPaused(true);
}

void AdPlaceholder::Update() {
    if (ended_) return;
    remaining -= engine::Time::UnscaledDeltaTime();
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is over; the max
    // keeps a long last frame from showing a negative number.
    if (engine::Text* text = countdown.Get())
        text->SetText(std::to_string(static_cast<int>(std::ceil(std::max(remaining, 0.0f)))));
    if (remaining <= 0) End(ShowResult::Finished);
}

void AdPlaceholder::Skip() {
    End(ShowResult::Skipped);
}

void AdPlaceholder::End(ShowResult result) {
    if (ended_) return;
    // A skip and the end of the countdown can both arrive; the flag lets only the first result
    // through.
    ended_ = true;
    // A failing placeholder did not pause the application, so it must not resume it either.
    if (!failing) GetWorld().SetApplicationPaused(false);
    // Moved out of the member first, because the callback runs after the component has been given
    // up for destruction.
    auto callback = std::move(done);
    GetWorld().Destroy(&GetEntity());
    if (callback) callback(result);
}

}  // namespace game
