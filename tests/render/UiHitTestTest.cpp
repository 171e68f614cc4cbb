/*
 * Checks which control a pointer reaches and which events it then gets. Controls are laid out in
 * pixels with the fixture's helpers, real mouse or touch input is queued and stepped, and
 * listeners or a probe component count what arrives. Later siblings lie in front, and the front
 * hit takes the pointer unless a group, a mask or a switched-off image lets it through. A press
 * ties its pointer to the pressed control until release, and a click needs both on the same
 * control.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Counts the pointer events a control hears.
class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
    TR_COMPONENT(PointerProbe, Component)
public:
    int downs = 0, ups = 0, clicks = 0;
    // Pointer ids in the order of their presses; for touches the id is the finger's number.
    std::vector<int> pointers;
    void OnPointerDown(PointerEventData& e) override {
        ++downs;
        pointers.push_back(e.pointerId);
        // Only the latest press is kept, so the list does not grow from press to press.
        downTouchPhases.clear();
        // What the input says in the very frame the press arrives.
        for (const Touch& t : GetWorld().System<InputSystem>()->Touches())
            downTouchPhases.push_back(t.phase);
    }
    void OnPointerUp(PointerEventData&) override { ++ups; }
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    // The phase of every touch the input listed during the latest press, in the input's own order.
    std::vector<TouchPhase> downTouchPhases;
};
TR_REGISTER_COMPONENT(PointerProbe)

class HitTest : public UiTest {};

}  // namespace

TEST_F(HitTest, TheFrontmostOfOverlappingControlsTakesTheClick) {
    Button* back = MakeButton("Back", {100, 100}, {200, 100});
    // The two overlap from x = 150 to 300 and y = 120 to 200, so (200, 150) is on both and (120,
    // 110) only on the back one.
    Button* front = MakeButton("Front", {150, 120}, {200, 100});
    int backClicks = 0, frontClicks = 0;
    back->onClick.AddListener([&] { ++backClicks; });
    front->onClick.AddListener([&] { ++frontClicks; });

    Click({200, 150});  // where both lie: the later sibling is drawn on top
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    Click({120, 110});  // only the back one
    EXPECT_EQ(backClicks, 1);
    Click({500, 500});  // nothing
    EXPECT_EQ(backClicks + frontClicks, 2);

    // The full list runs from front to back, and a button is listed even when another one covers
    // it.
    auto hits = Ui().RaycastAll({200, 150});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(&hits[0]->GetEntity(), &front->GetEntity());
    EXPECT_EQ(&hits[1]->GetEntity(), &back->GetEntity());
}

TEST_F(HitTest, HiddenPanelsAndPassThroughGroupsTakeNoPointer) {
    Button* under = MakeButton("Under", {100, 100}, {300, 300});
    int clicks = 0;
    under->onClick.AddListener([&] { ++clicks; });
    // Created after the button with the same rectangle, so it covers it completely.
    Entity* panel = Box("Panel", {100, 100}, {300, 300});
    // Positions are relative to the parent: on screen this button spans 110 to 160 both ways,
    // which contains the click at (130, 130).
    Button* onPanel = MakeButton("OnPanel", {10, 10}, {50, 50}, panel);

    Click({250, 250});
    EXPECT_EQ(clicks, 0) << "the panel covers the button";

    panel->SetActive(false);
    Click({250, 250});
    EXPECT_EQ(clicks, 1) << "a hidden panel is not hit";

    panel->SetActive(true);
    // The setting covers the whole subtree, the panel's own image and the button on it alike.
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    int panelClicks = 0;
    onPanel->onClick.AddListener([&] { ++panelClicks; });
    Click({250, 250});
    // Aimed at the button on the panel, but it falls through to the one underneath. With the click
    // before it, the count goes from 1 to 3.
    Click({130, 130});
    EXPECT_EQ(clicks, 3) << "a group that lets pointers through hides all of its controls";
    EXPECT_EQ(panelClicks, 0);
}

TEST_F(HitTest, LabelsWithoutHitsAndDisabledImagesLetThePointerThrough) {
    Button* button = MakeButton("Button", {100, 100}, {200, 80});
    // The label is stretched over the whole button and lies in front of it, so the pointer hits
    // the text first and the click has to pass up to its parent.
    Text* label = Label("Label", "Press", &button->GetEntity());
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Click({200, 140});
    EXPECT_EQ(clicks, 1) << "the label is part of the button";

    Entity* cover = Box("Cover", {0, 0}, {1280, 720});
    // Two separate switches let the pointer through, the image's raycast flag and its enabled
    // state. The flag is restored before the second is tried, so each is tested alone.
    cover->GetComponent<Image>()->raycastTarget = false;
    Click({200, 140});
    EXPECT_EQ(clicks, 2);
    cover->GetComponent<Image>()->raycastTarget = true;
    cover->GetComponent<Image>()->SetEnabled(false);
    Click({200, 140});
    EXPECT_EQ(clicks, 3);
    (void)label;
}

TEST_F(HitTest, NonInteractableButtonsBlockButDoNotClick) {
    Button* under = MakeButton("Under", {100, 100}, {200, 200});
    Button* top = MakeButton("Top", {100, 100}, {200, 200});
    int underClicks = 0, topClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });
    top->onClick.AddListener([&] { ++topClicks; });
    // The disabled button still takes the hit. If it let the pointer through, the button
    // underneath would count a click.
    top->interactable = false;
    Click({150, 150});
    EXPECT_EQ(topClicks + underClicks, 0);
    // The button's own flag is restored first, so only the group can be what stops the next click.
    top->interactable = true;
    top->GetEntity().AddComponent<CanvasGroup>()->interactable = false;
    Click({150, 150});
    EXPECT_EQ(topClicks, 0) << "a non-interactable group disables its buttons";
    top->GetEntity().GetComponent<CanvasGroup>()->interactable = true;
    Click({150, 150});
    EXPECT_EQ(topClicks, 1);
}

TEST_F(HitTest, ListenersCanBeRemoved) {
    Button* b = MakeButton("B", {0, 0}, {100, 100});
    int first = 0, second = 0;
    // The token is the only way to remove this one listener, as a lambda cannot be compared with
    // another.
    EventToken a = b->onClick.AddListener([&] { ++first; });
    b->onClick.AddListener([&] { ++second; });
    Click({50, 50});
    b->onClick.RemoveListener(a);
    Click({50, 50});
    EXPECT_EQ(first, 1);
    // The second listener heard both clicks so far, and removing the first did not disturb it.
    EXPECT_EQ(second, 2);
    b->onClick.RemoveAllListeners();
    Click({50, 50});
    EXPECT_EQ(second, 2);
}

TEST_F(HitTest, ListenersOfDestroyedOwnersAreDropped) {
    Button* b = MakeButton("B", {0, 0}, {100, 100});
    Entity* owner = world.CreateEntity("Owner");
    int calls = 0;
    // This form ties the listener to an entity. The button outlives the owner here, so the
    // callback has to go with the owner and not with the button.
    b->onClick.AddListener(owner, [&] { ++calls; });
    Click({50, 50});
    world.Destroy(owner);
    Step();
    Click({50, 50});
    EXPECT_EQ(calls, 1);
}

TEST_F(HitTest, ReleaseGoesToThePressedControlEvenOffIt) {
    Entity* a = Box("A", {100, 100}, {100, 100});
    auto* probe = a->AddComponent<PointerProbe>();
    Entity* b = Box("B", {400, 100}, {100, 100});
    auto* other = b->AddComponent<PointerProbe>();

    MouseDown({150, 150});
    // Moves with the button still held, so the pointer is over the other control when it is
    // released.
    MouseTo({450, 150});
    MouseUp({450, 150});
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 1) << "the release is captured by the pressed control";
    EXPECT_EQ(probe->clicks, 0) << "released elsewhere: no click";
    // The other control gets nothing at all, not even the release that happened above it.
    EXPECT_EQ(other->downs + other->ups + other->clicks, 0);

    Click({150, 150});
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(HitTest, TwoFingersPressTwoControlsAtOnceAndEachReleaseIsCaptured) {
    Entity* left = Box("Left", {0, 0}, {300, 300});
    Entity* right = Box("Right", {900, 0}, {300, 300});
    auto* l = left->AddComponent<PointerProbe>();
    auto* r = right->AddComponent<PointerProbe>();
    // Set before any touch is queued.
    Input().touchSupported = true;
    // Both fingers go down within the same frame, so two presses have to be handled in one step.
    Input().QueueTouch(0, TouchPhase::Began, {100, 100});
    Input().QueueTouch(1, TouchPhase::Began, {1000, 100});
    Step();
    EXPECT_EQ(l->downs, 1);
    EXPECT_EQ(r->downs, 1);
    EXPECT_EQ(l->pointers, std::vector<int>{0});
    EXPECT_EQ(r->pointers, std::vector<int>{1});
    // The press is handled in the frame the finger went down.
    ASSERT_EQ(r->downTouchPhases.size(), 2u);
    // Both touches are listed, with finger 1 at index 1 because it was queued second.
    EXPECT_EQ(r->downTouchPhases[1], TouchPhase::Began);

    // Finger 0 slides off to the other control and lifts there; finger 1 stays down.
    Input().QueueTouch(0, TouchPhase::Moved, {1000, 200});
    Step();
    Input().QueueTouch(0, TouchPhase::Ended, {1000, 200});
    Step();
    EXPECT_EQ(l->ups, 1);
    EXPECT_EQ(l->clicks, 0);
    // Finger 0 lifted above this control, but its release belongs to the left one that it pressed.
    EXPECT_EQ(r->ups, 0) << "finger 1 is still down";
    EXPECT_EQ(r->downs, 1);
    Input().QueueTouch(1, TouchPhase::Ended, {1000, 100});
    Step();
    EXPECT_EQ(r->ups, 1);
    // Finger 1 went down and up on the same control, so it alone makes a click.
    EXPECT_EQ(r->clicks, 1);
}

TEST_F(HitTest, AMaskClipsWhatLiesOutsideIt) {
    Entity* view = Box("View", {100, 100}, {200, 200});
    view->AddComponent<RectMask>();
    Button* inside = MakeButton("Inside", {0, 0}, {100, 100}, view);
    // On screen it spans y = 350 to 450, while the mask ends at 300. The click at (150, 400) would
    // hit it if the mask did not clip hits too.
    Button* outside = MakeButton("Outside", {0, 250}, {100, 100}, view);  // above the view
    int in = 0, out = 0;
    inside->onClick.AddListener([&] { ++in; });
    outside->onClick.AddListener([&] { ++out; });
    Click({150, 150});
    Click({150, 400});
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 0);
}

TEST_F(HitTest, PointerDownAndUpReachContentBoundCalls) {
    // Anchors from 0 to 1 with no extra size stretch the area over the whole canvas, so the press
    // in the middle lands on it. Pressing hides the flag and releasing shows it again.
    world.Scenes().AddScene("Pointers", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Area", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Image"},
                {"type": "PointerEventTrigger",
                 "onPointerDown": [{"target": "Canvas/Flag", "method": "SetActive", "argument": false}],
                 "onPointerUp": [{"target": "Canvas/Flag", "method": "SetActive", "argument": true}]}]},
            {"name": "Flag", "components": [{"type": "RectTransform"}]}]}]})");
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Pointers"));
    // Looked up while still active and kept, so the checks below need no search for a hidden
    // entity.
    Entity* flag = world.Find("Canvas/Flag");
    ASSERT_NE(flag, nullptr);
    MouseDown({640, 360});
    EXPECT_FALSE(flag->ActiveSelf());
    MouseUp({640, 360});
    EXPECT_TRUE(flag->ActiveSelf());
}

TEST_F(HitTest, TheDriverFindsButtonsByNameAndRefusesCoveredOnes) {
    Button* b = MakeButton("Play", {500, 300}, {200, 60});
    Label("Label", "Play!", &b->GetEntity());
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    UiDriver driver(world);
    EXPECT_TRUE(driver.Click("Play"));
    EXPECT_EQ(clicks, 1);
    // The text comes from the label below the named button.
    EXPECT_EQ(driver.ReadText("Play"), "Play!");
    // The curtain is the later sibling and lies over the button, so the driver reports failure and
    // no click goes through, just as for a name that does not exist.
    Box("Curtain", {0, 0}, {1280, 720});
    EXPECT_FALSE(driver.Click("Play"));
    EXPECT_FALSE(driver.Click("NoSuchButton"));
    EXPECT_EQ(clicks, 1);
}
