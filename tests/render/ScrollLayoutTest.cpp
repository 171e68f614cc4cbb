/*
 * Drives layout groups and a scrolling list through simulated frames and pointer input, then
 * compares rectangles with sums done by hand. In the scrolling tests sizes flow upward: a row asks
 * for a height, the column stacks the rows, the fitter gives the content that height, and the
 * scroller limits movement to what overhangs the view. Rows added or removed therefore need a Step
 * before they are measured or clicked. The last two tests build a bar and a grid on a canvas of
 * their own.
 */
#include "UiFixture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using uitest::UiTest;

namespace {

class ScrollView : public UiTest {
protected:
    // A 300 x 400 view at (100, 100) with a content column anchored at its top, sized to its
    // rows by a fitter.
    void SetUp() override {
        UiTest::SetUp();
        view = Box("View", {100, 100}, {300, 400});
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollRect>();
        content = world.CreateEntity("Content", &view->GetTransform());
        auto* rect = content->AddComponent<RectTransform>();
        rect->SetAnchors({0, 1}, {1, 1});
        // With the pivot on the top edge the content grows downward as rows arrive, and its
        // anchored y is simply the distance scrolled: 0 at the top, positive further down.
        rect->SetPivot({0.5f, 1});
        rect->SetSizeDelta({0, 0});
        auto* column = content->AddComponent<VerticalLayoutGroup>();
        column->spacing = 10;
        column->padding.top = 5;
        column->padding.bottom = 5;
        column->childForceExpandHeight = false;
        content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        scroll->content = rect;
        // Without inertia and with hard limits, the position after a release is settled and can be
        // compared with a number.
        scroll->inertia = false;
        scroll->movementType = ScrollMovement::Clamped;
    }
    Button* AddRow(int i) {
        Entity* row = world.CreateEntity("Row " + std::to_string(i), &content->GetTransform());
        row->AddComponent<RectTransform>();
        row->AddComponent<Image>();
        auto* le = row->AddComponent<LayoutElement>();
        le->preferredHeight = 50;
        return row->AddComponent<Button>();
    }
    RectTransform& ContentRect() { return *content->GetComponent<RectTransform>(); }

    Entity* view = nullptr;
    Entity* content = nullptr;
    ScrollRect* scroll = nullptr;
};

}  // namespace

TEST_F(ScrollView, RowsCreatedAtRunTimeAreStackedAndSizeTheContent) {
    std::vector<Button*> rows;
    for (int i = 0; i < 12; ++i) rows.push_back(AddRow(i));
    Step();
    // 12 rows of 50, 11 gaps of 10 and 5 + 5 padding.
    EXPECT_FLOAT_EQ(ContentRect().Height(), 12 * 50 + 11 * 10 + 10);
    Rect first = rows[0]->GetComponent<RectTransform>()->ScreenRect();
    Rect second = rows[1]->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(first.height, 50);
    EXPECT_FLOAT_EQ(first.width, 300) << "rows take the column's width";
    EXPECT_FLOAT_EQ(first.y + first.height, 500 - 5)
        << "the first row starts under the top padding";
    EXPECT_FLOAT_EQ(second.y + second.height, first.y - 10);

    world.Destroy(&rows[11]->GetEntity());
    Step(2);
    EXPECT_FLOAT_EQ(ContentRect().Height(), 11 * 50 + 10 * 10 + 10);
}

TEST_F(ScrollView, DraggingScrollsWithinBoundsAndDoesNotClickTheRowUnderneath) {
    std::vector<int> clicks(12, 0);
    // i is copied into each listener, as the loop variable is gone by the time a row is clicked.
    for (int i = 0; i < 12; ++i) AddRow(i)->onClick.AddListener([&clicks, i] { ++clicks[i]; });
    Step();
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "starts at the top";

    // Press on row 0 and drag up by 200 pixels: the content follows the finger.
    MouseDown({250, 470});
    // The pointer leaves the view at y = 500 and the drag must go on. The slack of 21 below lets
    // one 20-pixel move go uncounted.
    for (int y = 470; y <= 670; y += 20) MouseTo({250, static_cast<float>(y)});
    MouseUp({250, 670});
    EXPECT_NEAR(ContentRect().AnchoredPosition().y, 200, 21);
    EXPECT_EQ(clicks[0], 0) << "a drag is not a click";

    // Row 4 is now under the pointer where row 0 was; a tap clicks it.
    float rowTop = ContentRect().ScreenRect().Max().y - 5;
    float y = 470;
    // Rows repeat every 50 + 10 = 60 pixels. Scrolled by 200, the first row's top is at 500 + 200
    // - 5 = 695, and (695 - 470) / 60 = 3.75 truncates to index 3, counted from 0. The 45 pixels
    // left over are within the row's 50, so the tap misses the gap.
    int expected = static_cast<int>((rowTop - y) / 60);
    Click({250, y});
    EXPECT_EQ(clicks[static_cast<size_t>(expected)], 1);

    // Dragging far past the end stops at the end.
    MouseDown({250, 200});
    for (int k = 0; k < 30; ++k) MouseTo({250, 200.0f + 40 * k});
    MouseUp({250, 1400});
    // The content can travel by its overhang, 720 - 400 = 320 pixels, though the pointer moves by
    // more than 1100.
    float maxScroll = ContentRect().Height() - 400;
    EXPECT_NEAR(ContentRect().AnchoredPosition().y, maxScroll, 0.5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-3f);
}

TEST_F(ScrollView, WheelAndNormalizedPositionMoveTheContent) {
    for (int i = 0; i < 12; ++i) AddRow(i);
    Step();
    // The pointer is put over the view before the wheel turns; both events are queued and take
    // effect in the Step that follows.
    Input().QueueMouseMove({250, 300});
    Input().QueueWheel({0, -2});  // two notches down
    Step();
    EXPECT_GT(ContentRect().AnchoredPosition().y, 0);
    scroll->SetVerticalNormalizedPosition(0);
    float maxScroll = ContentRect().Height() - 400;
    // Setting the position moves the content at once, without a Step.
    EXPECT_NEAR(ContentRect().AnchoredPosition().y, maxScroll, 0.5f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(ContentRect().AnchoredPosition().y, maxScroll / 2, 0.5f);
}

TEST_F(ScrollView, RowsScrolledOutOfTheViewTakeNoPointer) {
    int lastClicks = 0;
    for (int i = 0; i < 12; ++i) {
        Button* b = AddRow(i);
        if (i == 11) b->onClick.AddListener([&] { ++lastClicks; });
    }
    Step();
    Rect last = content->GetTransform()
                    .Find("Row 11")
                    ->GetEntity()
                    .GetComponent<RectTransform>()
                    ->ScreenRect();
    // Row 11 starts at 500 - 5 - 11 * 60 = -165 and ends at -215, while the view's lower edge is
    // at 100. The check keeps the test from going on with a row that is still in view.
    ASSERT_LT(last.y, 100) << "the last row lies below the view";
    Click({250, last.Center().y});
    EXPECT_EQ(lastClicks, 0);
}

TEST(Layout, RowsShareARowByPreferenceAndFlexibility) {
    World world;
    world.MakeCurrent();
    Entity* canvas = world.CreateEntity("Canvas");
    canvas->AddComponent<Canvas>();
    Entity* bar = world.CreateEntity("Bar", &canvas->GetTransform());
    auto* rect = bar->AddComponent<RectTransform>();
    rect->SetSizeDelta({600, 50});
    auto* row = bar->AddComponent<HorizontalLayoutGroup>();
    // Leaves flexibleWidth alone to decide who gets the spare width, so A with 0 stays at 100.
    row->childForceExpandWidth = false;
    row->spacing = 20;
    auto add = [&](const char* name, float preferred, float flexible) {
        Entity* e = world.CreateEntity(name, &bar->GetTransform());
        e->AddComponent<RectTransform>();
        auto* le = e->AddComponent<LayoutElement>();
        le->preferredWidth = preferred;
        le->flexibleWidth = flexible;
        return e->GetComponent<RectTransform>();
    };
    RectTransform* a = add("A", 100, 0);
    RectTransform* b = add("B", 100, 1);
    RectTransform* c = add("C", 100, 3);
    world.RunFrames(1);
    // 600 - 3 * 100 - 2 * 20 = 260 spare: B takes a quarter, C three quarters.
    EXPECT_FLOAT_EQ(a->Width(), 100);
    EXPECT_FLOAT_EQ(b->Width(), 165);
    EXPECT_FLOAT_EQ(c->Width(), 295);
    EXPECT_FLOAT_EQ(b->ScreenRect().x - (a->ScreenRect().x + 100), 20);
}

TEST(Layout, GridFillsRowsFromTheUpperLeft) {
    World world;
    world.MakeCurrent();
    Entity* canvas = world.CreateEntity("Canvas");
    canvas->AddComponent<Canvas>();
    Entity* gridObject = world.CreateEntity("Grid", &canvas->GetTransform());
    auto* rect = gridObject->AddComponent<RectTransform>();
    // Three columns take 3 * 100 + 2 * 10 = 320 of the 330, and a fourth would need 430. The
    // height of 10 does not last: seven cells make three rows, and the fitter raises it to 260.
    rect->SetSizeDelta({330, 10});
    auto* grid = gridObject->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 80};
    grid->spacing = {10, 10};
    gridObject->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) {
        Entity* e = world.CreateEntity("Cell", &gridObject->GetTransform());
        cells.push_back(e->AddComponent<RectTransform>());
    }
    world.RunFrames(1);
    EXPECT_EQ(grid->Columns(), 3);
    EXPECT_FLOAT_EQ(rect->Height(), 3 * 80 + 2 * 10);
    Rect r0 = cells[0]->ScreenRect(), r1 = cells[1]->ScreenRect(), r3 = cells[3]->ScreenRect();
    EXPECT_FLOAT_EQ(r1.x - r0.x, 110);
    EXPECT_FLOAT_EQ(r3.x, r0.x);
    EXPECT_FLOAT_EQ(r0.y - r3.y, 90);
    EXPECT_FLOAT_EQ(r0.width, 100);
    EXPECT_FLOAT_EQ(r0.height, 80);
}
