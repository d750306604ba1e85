/*
 * Times interface work on one large window: laying it out and hit-testing it while it moves, and
 * clicking in it while it stands still. BuildWindow fills the current runtime with a canvas and a
 * grid of cells, so a Runtime is created before it is called. The benchmarks then drive the layout
 * and the input themselves through the current EventSystem, without ticking the runtime.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

namespace {

// The cast is not checked at run time. It holds because CreateWith is given RectTransform as the
// new object's transform type.
engine::RectTransform& Element(const char* name, engine::Transform& parent)
{
    return static_cast<engine::RectTransform&>(
        engine::GameObject::CreateWith<engine::RectTransform>(name, &parent)->transform());
}

// A shop-like window: a stretched panel holding a grid of cells, each an image with a button and
// a label and a price; 500 elements in all.
engine::RectTransform& BuildWindow()
{
    auto* canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::CanvasScaler>()->referenceResolution = engine::Vector2(1280, 720);
    engine::RectTransform& window = Element("Window", canvasObject->transform());
    window.SetAnchors(engine::Vector2(0.05f, 0.05f), engine::Vector2(0.95f, 0.95f));
    window.sizeDelta = engine::Vector2(0, 0);
    window.gameObject().AddComponent<engine::Image>();
    constexpr int kColumns = 12;
    constexpr int kRows = 14;
    // The window is the first element, and the canvas is not counted. Each full cell adds three,
    // so 166 cells bring the count to 499. The next cell, at row 13, column 10, makes it 500 and
    // gets neither label nor price, and the check at the top of the loop then returns.
    int elements = 1;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (elements >= 500) return window;
            engine::RectTransform& cell = Element("Cell", window);
            // Anchors are fractions of the window, so column 3 spans 0.25 to 0.333. The conversion
            // to float matters: whole-number division would give 0 for each column's left edge.
            cell.SetAnchors(engine::Vector2(column / float(kColumns), row / float(kRows)),
                            engine::Vector2((column + 1) / float(kColumns), (row + 1) / float(kRows)));
            cell.sizeDelta = engine::Vector2(-8, -8);
            cell.gameObject().AddComponent<engine::Image>();
            cell.gameObject().AddComponent<engine::Button>();
            ++elements;
            if (elements < 500) {
                engine::RectTransform& label = Element("Label", cell);
                label.SetAnchors(engine::Vector2(0, 0), engine::Vector2(1, 0.3f));
                label.sizeDelta = engine::Vector2(0, 0);
                label.gameObject().AddComponent<engine::Text>()->text = "100";
                ++elements;
            }
            if (elements < 500) {
                engine::RectTransform& price = Element("Price", cell);
                price.SetAnchors(engine::Vector2(0, 0.7f), engine::Vector2(1, 1));
                price.sizeDelta = engine::Vector2(0, 0);
                // The price opts out of hit tests while the label keeps the default setting.
                price.gameObject().AddComponent<engine::Text>()->raycastTarget = false;
                ++elements;
            }
        }
    }
    return window;
}

// One frame's interface work: the window moves (as a sliding-in window does), everything is laid
// out again and a touch is hit-tested.
void LayoutAndHitTestOfA500ElementWindow(benchmark::State& state)
{
    engine::Runtime runtime;
    engine::RectTransform& window = BuildWindow();
    engine::EventSystem& events = engine::EventSystem::current();
    float offset = 0.0f;
    for (auto _ : state) {
        // The offset climbs from 1 to 101 and then drops to 0, so the window's position differs
        // from one iteration to the next and the layout has a change to work on each time.
        offset = offset > 100.0f ? 0.0f : offset + 1.0f;
        window.anchoredPosition = engine::Vector2(offset, 0);
        events.UpdateLayout();
        // The touch travels with the offset, from (200, 150) at 0 to (907, 554) at 101, so the hit
        // test does not keep meeting the same cell. DoNotOptimize keeps the unused result from
        // being optimized away.
        benchmark::DoNotOptimize(events.Raycast(engine::Vector2(200.0f + offset * 7.0f, 150.0f + offset * 4.0f)));
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(LayoutAndHitTestOfA500ElementWindow)->Unit(benchmark::kMicrosecond);

// A tap: press and release on one cell, with the layout already settled.
void ClickInA500ElementWindow(benchmark::State& state)
{
    engine::Runtime runtime;
    BuildWindow();
    engine::EventSystem& events = engine::EventSystem::current();
    events.UpdateLayout();
    for (auto _ : state) events.Click(engine::Vector2(900.0f, 500.0f));
    state.counters["clicks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ClickInA500ElementWindow)->Unit(benchmark::kMicrosecond);

} // namespace
