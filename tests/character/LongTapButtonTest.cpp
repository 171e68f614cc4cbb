// The hold button: its fill over the period, completion once, and what every release reports.
#include <vector>

#include "HudFixture.h"
#include "character/LongBtnTapRadialImage.h"
#include "character/LongTapBtnUISlider.h"
#include "engine/core/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

using namespace chartest;
using engine::Vec2;

namespace {

// The fixture builds a button of 100 by 100 with a filled image as its indicator and records what
// the button's callbacks report. Tests press and release with the mouse and let Step advance the
// hold, so progress is the time held divided by PeriodTime. At 1.8 s the period is 108 frames.
// MouseDown and MouseUp each account for a frame of their own, which the expected fractions
// include.
class HoldButton : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        engine::Entity* window = world.Find("GameWindow");
        engine::Entity* e = world.CreateEntity("Hold", &window->GetTransform());
        auto* rect = e->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({100, 100});
        rect->SetAnchoredPosition({500, 550});
        e->AddComponent<engine::Image>();
        button = e->AddComponent<game::LongTapButton>();
        engine::Entity* fill = world.CreateEntity("Fill", &e->GetTransform());
        fill->AddComponent<engine::RectTransform>()->Stretch();
        fillImage = fill->AddComponent<engine::Image>();
        fillImage->type = engine::ImageType::Filled;
        // Starts away from zero, so that an empty indicator after SetUp proves it was reset.
        fillImage->SetFillAmount(0.7f);
        fill->AddComponent<game::LongBtnTapRadialImage>()->img = fillImage;

        button->TouchDown = [this] { ++downs; };
        button->TouchUp = [this](float held) { ups.push_back(held); };
        button->OnLongTapUpIncomplete.AddListener([this](float p) { incomplete.push_back(p); });
        button->OnLongTapComplete.AddListener([this] { ++completes; });
        Step();
    }
    // Anchor and pivot are both the corner at {0, 0}, so half the size is added to the position:
    // 500 + 50 and 550 + 50.
    Vec2 Centre() { return {550, 600}; }

    game::LongTapButton* button = nullptr;
    engine::Image* fillImage = nullptr;
    int downs = 0, completes = 0;
    std::vector<float> ups, incomplete;
};

TEST_F(HoldButton, StartsWithAnEmptyIndicator) {
    EXPECT_EQ(fillImage->fillAmount, 0.0f);
    // The fixture never assigns progressListener, so a set reference shows that the indicator and
    // the button were connected without its help.
    EXPECT_NE(button->progressListener.Get(), nullptr);
    EXPECT_FLOAT_EQ(button->PeriodTime, 1.8f);
}

TEST_F(HoldButton, ReleasedHalfWayItReportsHalfAndDoesNotComplete) {
    MouseDown(Centre());
    EXPECT_EQ(downs, 1);
    // With the frame of MouseDown this makes 54 of 108 frames, exactly half.
    Step(53);  // 0.9 s held in all
    EXPECT_NEAR(fillImage->fillAmount, 0.5f, 1e-4f);
    MouseUp(Centre());
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_NEAR(ups[0], 0.5f, 1e-4f);
    ASSERT_EQ(incomplete.size(), 1u);
    EXPECT_NEAR(incomplete[0], 0.5f, 1e-4f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(fillImage->fillAmount, 0.0f);
    EXPECT_EQ(button->progress, 0.0f);
    // Longer than the whole period, so a fill that kept running would have completed by now.
    Step(120);
    EXPECT_EQ(completes, 0) << "the fill stopped with the release";
}

TEST_F(HoldButton, HeldThroughThePeriodItCompletesOnceAndStillReportsTheRelease) {
    MouseDown(Centre());
    Step(150);  // released in the 151st frame after the press
    EXPECT_EQ(completes, 1);
    EXPECT_GE(fillImage->fillAmount, 1.0f - 1e-5f);
    MouseUp(Centre());
    ASSERT_EQ(incomplete.size(), 1u);
    EXPECT_GE(incomplete[0], 1.0f - 1e-5f);
    // One frame adds 1 / 108 of the period, the furthest the last step can carry the fill beyond
    // 1.
    EXPECT_LE(incomplete[0], 1.0f + 1.0f / 108 + 1e-5f) << "past 1 by less than a frame";
    ASSERT_EQ(ups.size(), 1u);
    // TouchUp gets the uncapped ratio, about 1.398 here, whereas the incomplete event stays at the
    // value where the fill stopped.
    EXPECT_NEAR(ups[0], (151.0f / 60) / 1.8f, 1e-4f);
    EXPECT_EQ(completes, 1);
}

TEST_F(HoldButton, DestroyedItDropsItsReleaseListeners) {
    EXPECT_EQ(button->OnLongTapUpIncomplete.ListenerCount(), 1u);
    // Called directly, so the button still exists afterwards and its listener count can be read.
    button->OnDestroy();
    EXPECT_EQ(button->OnLongTapUpIncomplete.ListenerCount(), 0u);
}

TEST_F(HoldButton, ASliderCanShowTheProgress) {
    engine::Entity* e = world.CreateEntity("Bar", &world.Find("GameWindow")->GetTransform());
    e->AddComponent<engine::RectTransform>();
    auto* slider = e->AddComponent<engine::Slider>();
    auto* updater = e->AddComponent<game::LongTapBtnUISlider>();
    updater->slider = slider;
    updater->SetValue(0.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.4f);
    // Takes the place of the radial image, so progress now goes to the slider.
    button->progressListener = updater;
    MouseDown(Centre());
    Step(26);  // 0.45 s
    // 27 frames of 108, counting the one of MouseDown, are a quarter.
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
    MouseUp(Centre());
    EXPECT_EQ(slider->Value(), 0.0f);
}

}  // namespace
