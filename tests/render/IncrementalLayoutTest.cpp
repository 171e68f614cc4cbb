// The interface lays a canvas out again only when something in it changed: a size, a control
// shown or moved to another parent, the screen, or a container's or fitter's content. The
// placements are read from the Transforms, which is what drawing uses, so a pass that was left
// out shows as a control in the wrong place.
#include <functional>
#include <string>

#include "UiFixture.h"
#include "engine/ui/Layout.h"
#include "support/CaseNames.h"

using namespace engine;

namespace {

class IncrementalLayout : public uitest::UiTest {
public:
    // A 200 x 100 panel at (100, 100) with a badge in its upper-right corner, a hidden panel
    // holding a row of two cells, and a label sized to its text with a tail on its right end.
    void SetUp() override {
        UiTest::SetUp();
        panel = Box("Panel", {100, 100}, {200, 100});
        badge = Corner("Badge", panel, {1, 1});
        other = Box("Other", {600, 300}, {400, 300});

        hidden = Box("Hidden", {100, 400}, {300, 60});
        auto* row = hidden->AddComponent<HorizontalLayoutGroup>();
        row->childForceExpandWidth = true;
        for (const char* name : {"Left", "Right"}) {
            Entity* cell = world.CreateEntity(name, &hidden->GetTransform());
            cells.push_back(cell->AddComponent<RectTransform>());
        }
        hidden->SetActive(false);

        Entity* labelBox = Box("LabelBox", {100, 600}, {10, 40});
        labelBox->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
        label = labelBox->AddComponent<Text>();
        label->text = "hi";
        tail = Corner("Tail", labelBox, {1, 0.5f});

        // Across the screen but 100 pixels at each end.
        Entity* bar = Box("Bar", {100, 20}, {-200, 50});
        Rect(bar)->SetAnchors({0, 0}, {1, 0});
        barEnd = Corner("BarEnd", bar, {1, 1});
        Step(2);
    }

    // A 10 x 10 control whose pivot sits on `anchor` of its parent.
    RectTransform* Corner(const std::string& name, Entity* parent, Vec2 anchor) {
        Entity* e = world.CreateEntity(name, &parent->GetTransform());
        auto* rect = e->AddComponent<RectTransform>();
        rect->SetAnchors(anchor, anchor);
        rect->SetPivot(anchor);
        rect->SetSizeDelta({10, 10});
        return rect;
    }
    // Where drawing puts the control's pivot: its Transform, with no syncing asked for.
    static Vec2 Drawn(RectTransform* rect) { return rect->GetTransform().Position().xy(); }
    RectTransform* Rect(Entity* e) { return e->GetComponent<RectTransform>(); }

    Entity* panel = nullptr;
    Entity* other = nullptr;
    Entity* hidden = nullptr;
    RectTransform* badge = nullptr;
    RectTransform* tail = nullptr;
    RectTransform* barEnd = nullptr;
    Text* label = nullptr;
    std::vector<RectTransform*> cells;
};

TEST_F(IncrementalLayout, AnUnchangedTreeIsNotLaidOutAgain) {
    int rebuilt = Ui().LayoutsRebuilt();
    int skipped = Ui().LayoutsSkipped();
    Step(10);
    EXPECT_EQ(Ui().LayoutsRebuilt(), rebuilt);
    // Twice a frame: before the pointers and at the end of the frame.
    EXPECT_GE(Ui().LayoutsSkipped() - skipped, 20);
    EXPECT_EQ(Drawn(badge), Vec2(300, 200));
}

TEST_F(IncrementalLayout, MovingAControlNeedsNoPassAndItStaysWhereItWasPut) {
    int rebuilt = Ui().LayoutsRebuilt();
    Rect(panel)->SetAnchoredPosition({150, 120});
    Step(3);
    EXPECT_EQ(Ui().LayoutsRebuilt(), rebuilt);
    EXPECT_EQ(Drawn(Rect(panel)), Vec2(150, 120));
    EXPECT_EQ(Drawn(badge), Vec2(350, 220)) << "the badge rides along with its panel";
}

struct ChangeCase {
    const char* what;
    std::function<void(IncrementalLayout&)> change;
    std::function<bool(IncrementalLayout&)> placed;  // the change shows where drawing reads it
};

class EveryChange : public IncrementalLayout, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(EveryChange, LaysTheTreeOutAgainOnceAndThenRests) {
    ASSERT_FALSE(GetParam().placed(*this)) << "already in its new place before the change";
    int rebuilt = Ui().LayoutsRebuilt();
    GetParam().change(*this);
    Step();
    EXPECT_GT(Ui().LayoutsRebuilt(), rebuilt);
    EXPECT_TRUE(GetParam().placed(*this));
    Step();
    int settled = Ui().LayoutsRebuilt();
    Step(5);
    EXPECT_EQ(Ui().LayoutsRebuilt(), settled) << "the tree keeps being laid out after the change";
    EXPECT_TRUE(GetParam().placed(*this));
}

INSTANTIATE_TEST_SUITE_P(
    Layout, EveryChange,
    ::testing::Values(
        ChangeCase{"a panel grows",
                   [](IncrementalLayout& t) { t.Rect(t.panel)->SetSizeDelta({400, 100}); },
                   [](IncrementalLayout& t) { return t.Drawn(t.badge) == Vec2(500, 200); }},
        ChangeCase{"a panel's anchors change",
                   [](IncrementalLayout& t) { t.Rect(t.panel)->SetAnchors({0, 0}, {0, 1}); },
                   // As tall as the 720 pixel screen now, less the 100 pixels below it.
                   [](IncrementalLayout& t) { return t.Drawn(t.badge).y == 100 + 720 + 100; }},
        ChangeCase{"the screen is resized",
                   [](IncrementalLayout&) { Screen::Get()->SetSize(1000, 720); },
                   [](IncrementalLayout& t) { return t.Drawn(t.barEnd) == Vec2(900, 70); }},
        ChangeCase{"a hidden row is shown",
                   [](IncrementalLayout& t) { t.hidden->SetActive(true); },
                   [](IncrementalLayout& t) {
                       return t.cells[1]->GetEntity().ActiveInHierarchy() &&
                              t.Drawn(t.cells[1]) == Vec2(325, 430);
                   }},
        ChangeCase{"the badge goes to another panel",
                   [](IncrementalLayout& t) {
                       t.badge->GetTransform().SetParent(&t.other->GetTransform(), false);
                   },
                   [](IncrementalLayout& t) { return t.Drawn(t.badge) == Vec2(1000, 600); }},
        ChangeCase{"a label's text grows",
                   [](IncrementalLayout& t) { t.label->SetText("a much longer line of text"); },
                   [](IncrementalLayout& t) { return t.Drawn(t.tail).x > 100 + 150; }}),
    testsupport::NamedByWhat<ChangeCase>);

}  // namespace
