#pragma once
// A headless world with a screen canvas of scale 1 (canvas units are pixels) and helpers that
// build controls placed by their lower-left corner, so tests read in screen pixels.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        canvas = world.CreateEntity("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    engine::InputSystem& Input() { return *world.System<engine::InputSystem>(); }
    engine::UiSystem& Ui() { return *world.System<engine::UiSystem>(); }

    // A control with an image, placed by its lower-left corner inside its parent.
    engine::Entity* Box(const std::string& name, engine::Vec2 lowerLeft, engine::Vec2 size,
                        engine::Entity* parent = nullptr) {
        engine::Entity* e = world.CreateEntity(name, &(parent ? parent : canvas)->GetTransform());
        auto* rect = e->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(lowerLeft);
        e->AddComponent<engine::Image>();
        return e;
    }
    engine::Button* MakeButton(const std::string& name, engine::Vec2 lowerLeft, engine::Vec2 size,
                               engine::Entity* parent = nullptr) {
        return Box(name, lowerLeft, size, parent)->AddComponent<engine::Button>();
    }
    engine::Text* Label(const std::string& name, const std::string& text, engine::Entity* parent) {
        engine::Entity* e = world.CreateEntity(name, &parent->GetTransform());
        e->AddComponent<engine::RectTransform>()->Stretch();
        auto* t = e->AddComponent<engine::Text>();
        t->text = text;
        return t;
    }

    // Mouse actions, each followed by one frame.
    void MouseTo(engine::Vec2 p) {
        Input().QueueMouseMove(p);
        Step();
    }
    void MouseDown(engine::Vec2 p) {
        Input().QueueMouseMove(p);
        Input().QueueMouseButton(0, true);
        Step();
    }
    void MouseUp(engine::Vec2 p) {
        Input().QueueMouseMove(p);
        Input().QueueMouseButton(0, false);
        Step();
    }
    void Click(engine::Vec2 p) {
        MouseDown(p);
        MouseUp(p);
    }
    void Step(int frames = 1) { world.RunFrames(frames); }

    engine::World world;
    engine::Entity* canvas = nullptr;
};

}  // namespace uitest
