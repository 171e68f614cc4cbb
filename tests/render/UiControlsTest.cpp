/*
 * Exercises toggles, sliders, text fields, dropdowns and the on-screen keyboard by queueing mouse,
 * key and text input and stepping frames, as a player's actions would arrive. Each test builds its
 * controls on the fixture's canvas, adds listeners that record into local variables, then compares
 * the control's state, what it displays and the recorded events. Queued input takes effect only
 * when a frame runs, so every action is followed by a step before anything is checked. The last
 * test builds its interface from JSON content instead and checks that a button's calls reach their
 * targets.
 */
#include "UiFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OnScreenKeyboard.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using uitest::UiTest;

namespace {

class Controls : public UiTest {
protected:
    // Builds a field 300 x 40 with its lower-left corner at the given point. The text and the hint
    // are children stretched over it, so a click on either lands inside the field.
    InputField* MakeField(const std::string& name, Vec2 at) {
        Entity* e = Box(name, at, {300, 40});
        auto* field = e->AddComponent<InputField>();
        Text* text = Label("Text", "", e);
        Text* hint = Label("Placeholder", "Your name", e);
        field->textComponent = text;
        field->placeholder = hint;
        return field;
    }
    // Press and release get a frame each, so the field sees the key go down and up separately and
    // the same key can be pressed again at once.
    void Key(KeyCode k) {
        Input().QueueKey(k, true);
        Step();
        Input().QueueKey(k, false);
        Step();
    }
    // The whole string arrives within one frame, so limits and filters have to work on each
    // character and not on each frame.
    void Type(const std::string& s) {
        Input().QueueText(s);
        Step();
    }
};

}  // namespace

TEST_F(Controls, ToggleFlipsOnClickAndShowsItsCheckmark) {
    Entity* box = Box("Toggle", {100, 100}, {40, 40});
    auto* toggle = box->AddComponent<Toggle>();
    Entity* check = Box("Check", {0, 0}, {40, 40}, box);
    toggle->graphic = check->GetComponent<Image>();
    // Set before the listener is added, so the recorded changes come from the clicks alone.
    toggle->isOn = false;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    Step();
    EXPECT_FALSE(check->GetComponent<Image>()->IsEnabled());
    Click({120, 120});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->GetComponent<Image>()->IsEnabled());
    Click({120, 120});
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // The second click left the toggle off, so this is a real change of state, yet the listener
    // must not hear it.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(Controls, TogglesOfAGroupActAsRadioButtons) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The boxes start at x = 100, 200 and 300, so the clicks at x = 320 below land on the
        // third one.
        Entity* e = Box("T" + std::to_string(i), {100.0f + 100 * i, 100}, {40, 40});
        auto* t = e->AddComponent<Toggle>();
        t->group = group;
        // Exactly one toggle starts on, as a radio group expects.
        t->isOn = i == 0;
        toggles.push_back(t);
    }
    Step();
    Click({320, 120});
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    Click({320, 120});
    EXPECT_TRUE(toggles[2]->IsOn()) << "the last one on stays on";
}

TEST_F(Controls, SliderFollowsPressAndDrag) {
    Entity* s = Box("Slider", {100, 100}, {400, 20});
    auto* slider = s->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    Entity* area = Box("Fill Area", {0, 0}, {400, 20}, s);
    // The fill starts with no size; the slider itself sizes it within the area, which is as wide
    // as the slider.
    Entity* fill = Box("Fill", {0, 0}, {0, 0}, area);
    slider->fillRect = fill->GetComponent<RectTransform>();
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    MouseDown({200, 110});  // a quarter along
    // (200 - 100) / 400 is 0.25 of the range 0 to 10.
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-3f);
    MouseTo({420, 110});
    // (420 - 100) / 400 is 0.8 of the range.
    EXPECT_NEAR(slider->Value(), 8.0f, 1e-3f);
    // The drag goes on although the pointer has left the slider, and the value stops at the
    // maximum.
    MouseTo({900, 110});  // beyond the end
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    MouseUp({900, 110});
    // One event for the press and one for each of the two moves. The release leaves the value at
    // 10 and so reports nothing.
    EXPECT_EQ(values.size(), 3u);
    // The fill grows to the value.
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->ScreenRect().width, 400, 0.5f);
    slider->wholeNumbers = true;
    // Whole numbers round 3.4 to 3, and the fill follows the rounded value: 3 / 10 of 400 is 120
    // pixels.
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->ScreenRect().width, 120, 0.5f);
}

TEST_F(Controls, InputFieldTypesAtTheCaretAndSubmitsOnEnter) {
    InputField* field = MakeField("Name", {100, 100});
    std::vector<std::string> ended, submitted, changed;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    field->onSubmit.AddListener([&](const std::string& s) { submitted.push_back(s); });
    field->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
    Step();
    // The cast is unchecked; it holds because MakeField stored a Text here.
    Text* placeholder = static_cast<Text*>(field->placeholder.Get());
    EXPECT_TRUE(placeholder->IsEnabled());

    Type("Bob");
    EXPECT_EQ(field->GetText(), "") << "typing goes nowhere until the field is clicked";
    Click({200, 120});
    EXPECT_TRUE(field->IsFocused());
    Type("Ivan");
    EXPECT_EQ(field->GetText(), "Ivan");
    EXPECT_EQ(field->textComponent->text, "Ivan");
    EXPECT_FALSE(placeholder->IsEnabled());
    // Two steps left from the end put the caret at 2, between "Iv" and "an". The typed dash goes
    // in there and moves the caret to 3.
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    Type("-");
    EXPECT_EQ(field->GetText(), "Iv-an");
    EXPECT_EQ(field->CaretPosition(), 3);
    // Removes the dash before the caret, which stays in the middle of the word. End is needed so
    // that the surname is appended and not inserted.
    Key(KeyCode::Backspace);
    Key(KeyCode::End);
    Type(" Петров");
    EXPECT_EQ(field->GetText(), "Ivan Петров");
    // Enter gives up the focus and raises both events, each once, with the final text.
    Key(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(submitted, std::vector<std::string>{"Ivan Петров"});
    EXPECT_EQ(ended, std::vector<std::string>{"Ivan Петров"});
    EXPECT_FALSE(changed.empty());
    // The focus is gone, so further typing must leave the text alone.
    Type("x");
    EXPECT_EQ(field->GetText(), "Ivan Петров");
}

TEST_F(Controls, ClickingElsewhereEndsEditingWithoutSubmitting) {
    InputField* field = MakeField("Chat", {100, 100});
    std::vector<std::string> ended;
    int submits = 0;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    field->onSubmit.AddListener([&](const std::string&) { ++submits; });
    Click({200, 120});
    Type("hi");
    // An empty part of the canvas is enough to take the focus away. The text is kept and reported
    // as ended, but not as submitted.
    Click({900, 600});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"hi"});
    EXPECT_EQ(submits, 0);
}

TEST_F(Controls, InputFieldKeepsToItsLimitAndContentType) {
    InputField* field = MakeField("Age", {100, 100});
    field->characterLimit = 3;
    field->contentType = InputContentType::IntegerNumber;
    Click({200, 120});
    // Letters are dropped before the limit counts: 1, 2 and 3 fill the three places and the 4 is
    // refused. Counting the raw input would have left only "12".
    Type("1a2b34");
    EXPECT_EQ(field->GetText(), "123");
    // Text set from code is cut to the limit as well.
    field->SetText("98765");
    EXPECT_EQ(field->GetText(), "987");
    field->contentType = InputContentType::Password;
    field->SetText("abc");
    // Only the displayed text is masked, one star for each character.
    EXPECT_EQ(field->textComponent->text, "***");
}

TEST_F(Controls, DropdownOpensChoosesAndShowsItsCaption) {
    Entity* e = Box("Names", {100, 500}, {300, 40});
    auto* dropdown = e->AddComponent<Dropdown>();
    Text* caption = Label("Caption", "", e);
    dropdown->captionText = caption;
    dropdown->options = {"Rex", "Tom", "Пушок"};
    std::vector<int> changes;
    dropdown->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    Step();
    EXPECT_EQ(caption->text, "Rex");

    UiDriver driver(world);
    ASSERT_TRUE(driver.Click("Names"));
    ASSERT_TRUE(dropdown->IsExpanded());
    // The open list names its entries by index, from 0, and option text.
    EXPECT_TRUE(driver.Click("Item 2: Пушок"));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(caption->text, "Пушок");
    EXPECT_EQ(dropdown->Caption(), "Пушок");
    EXPECT_EQ(changes, std::vector<int>{2});

    ASSERT_TRUE(driver.Click("Names"));
    EXPECT_TRUE(driver.ClickAt({1000, 100}));  // elsewhere: closes, nothing chosen
    // Gives the world a frame to remove the list before it is looked up by name below.
    Step();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(driver.Find("Dropdown List"), nullptr);
}

TEST_F(Controls, OnScreenKeyboardTakesTypingUntilDone) {
    auto keyboard = OnScreenKeyboard::Open("", "Message");
    Type("gg");
    // The key goes down in one frame, turning "gg" into "g". Its release is queued together with
    // the next text, which leaves "g wp".
    Input().QueueKey(KeyCode::Backspace, true);
    Step();
    Input().QueueKey(KeyCode::Backspace, false);
    Type(" wp");
    EXPECT_EQ(keyboard->text, "g wp");
    EXPECT_FALSE(keyboard->done);
    Input().QueueKey(KeyCode::Return, true);
    Step();
    EXPECT_TRUE(keyboard->done);
    EXPECT_FALSE(keyboard->active);
    // The keyboard is marked done in the frame of the Return key; it stops being the current one
    // by the following frame.
    Step();
    EXPECT_EQ(OnScreenKeyboard::Current(), nullptr);
}

TEST_F(Controls, ContentCallsReachMethodsByNameWithTheirArguments) {
    // The anchors and pivot at 0 place the button over pixels 0 to 100, where the click lands. A
    // plain method name acts on the target entity, while "Slider.SetValue" names the component
    // before the dot. The unknown method comes last in the list.
    world.Scenes().AddScene("Calls", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Open", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                 "anchoredPosition": [0, 0], "sizeDelta": [100, 100]},
                {"type": "Image"},
                {"type": "Button", "onClick": [
                    {"target": "Canvas/Shop", "method": "SetActive", "argument": true},
                    {"target": "Canvas/Volume", "method": "Slider.SetValue", "argument": 0.5},
                    {"target": "Canvas/Volume", "method": "Explode"}]}]},
            {"name": "Shop", "active": false, "components": [{"type": "RectTransform"}]},
            {"name": "Volume", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]}]})");
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Calls"));
    Click({50, 50});
    Entity* shop = nullptr;
    // The search goes by name alone, so a call that failed to show the shop appears as an inactive
    // entity and not as a missing one.
    for (Transform* t : world.Find("Canvas")->GetTransform().Children())
        if (t->GetEntity().name == "Shop") shop = &t->GetEntity();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->ActiveSelf());
    EXPECT_FLOAT_EQ(world.Find("Canvas/Volume")->GetComponent<Slider>()->Value(), 0.5f);
    // A method nobody has gives an error line, not a crash, and the other calls still ran.
    EXPECT_TRUE(world.Logs().Contains("Interface call Explode on Volume"));
}
