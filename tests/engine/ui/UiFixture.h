#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/EngineComponents.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {

// A runtime at the headless screen size and helpers that build interface trees in a line each.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() { Screen::SetSize(1280, 720); }
    ~UiFixture() override { Screen::SetSize(1280, 720); }

    static Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0)
    {
        GameObject* object = GameObject::CreateWith<RectTransform>(name);
        auto* canvas = object->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return *canvas;
    }

    // An element of a fixed size centred on `position` from its parent's centre.
    static RectTransform& MakeElement(const std::string& name, Transform& parent, Vector2 size,
                                      Vector2 position = Vector2(0.0f, 0.0f))
    {
        auto& rect = static_cast<RectTransform&>(GameObject::CreateWith<RectTransform>(name, &parent)->transform());
        rect.sizeDelta = size;
        rect.anchoredPosition = position;
        return rect;
    }

    static RectTransform& MakeStretched(const std::string& name, Transform& parent)
    {
        RectTransform& rect = MakeElement(name, parent, Vector2(0.0f, 0.0f));
        rect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
        return rect;
    }

    // An element with an image that takes hits.
    static Image& MakeImage(const std::string& name, Transform& parent, Vector2 size,
                            Vector2 position = Vector2(0.0f, 0.0f))
    {
        return *MakeElement(name, parent, size, position).gameObject().AddComponent<Image>();
    }

    static Vector2 ScreenCentre() { return Vector2(640.0f, 360.0f); }

    EventSystem& events() { return EventSystem::current(); }

    // Presses at `from`, moves in even steps and releases at `to`.
    void Drag(const glm::vec2& from, const glm::vec2& to, int steps = 4, int pointerId = 0)
    {
        events().PointerDown(pointerId, from);
        for (int step = 1; step <= steps; ++step)
            events().PointerMove(pointerId,
                                 glm::vec2(from) + (glm::vec2(to) - glm::vec2(from)) * (float(step) / float(steps)));
        events().PointerUp(pointerId, to);
    }

    Runtime runtime;
};

} // namespace engine
