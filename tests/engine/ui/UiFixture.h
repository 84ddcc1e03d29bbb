#pragma once
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace bf::test {

// A world with a screen of a chosen size (restored afterwards) and helpers to build UI.
class UiFixture : public testing::Test {
  protected:
    World world;
    int savedWidth = Screen::width, savedHeight = Screen::height;

    void SetScreen(int w, int h) {
        Screen::width = w;
        Screen::height = h;
    }
    void TearDown() override {
        Screen::width = savedWidth;
        Screen::height = savedHeight;
    }

    // A screen canvas drawn 1:1 in pixels unless a scaler is asked for.
    Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
        GameObject* go = world.CreateObject(name);
        auto* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(order);
        return c;
    }
    RectTransform* MakeRect(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                            Vec2 pivot = Vec2(0.5f)) {
        GameObject* go = world.CreateObject(name, parent);
        auto* r = RectTransform::Of(go);
        r->Place(anchor, pos, size, pivot);
        return r;
    }
    // Runs one frame with the given pointer events (screen pixels, origin top-left).
    void Pointer(PointerEventType type, Vec2 p) {
        Input::Of(world).PushPointer(type, p);
        world.Step(1.0f / 60.0f);
    }
    void Tap(Vec2 p) {
        Input::Of(world).PushPointer(PointerEventType::Down, p);
        Input::Of(world).PushPointer(PointerEventType::Up, p);
        world.Step(1.0f / 60.0f);
    }
    void Step() { world.Step(1.0f / 60.0f); }
};

}  // namespace bf::test
