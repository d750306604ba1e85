/*
 * Times ten thousand endless move tweens, first within a whole runtime tick and then through the
 * tween manager's step alone. Both benchmarks create their Runtime before StartMoves fills it with
 * objects and tweens, and keep that setup out of the timed loop. The two flags of StartMoves
 * choose local or world moves and whether the objects share one parent.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

constexpr int kTweens = 10'000;

// Endless back-and-forth moves, so that every frame advances all of them.
void StartMoves(bool local, bool underParent)
{
    GameObject* parent = underParent ? GameObject::Create("Parent") : nullptr;
    for (int i = 0; i < kTweens; ++i) {
        GameObject* object = GameObject::Create("Mover", parent ? &parent->transform() : nullptr);
        Transform& transform = object->transform();
        // The end points form a grid a hundred wide: tween 1234 heads for x 34, y 2, z 12.
        const Vector3 end(static_cast<float>(i % 100), 2.0f, static_cast<float>(i / 100));
        Tween move = local ? Tweens::LocalMove(transform, end, 2.0f) : Tweens::Move(transform, end, 2.0f);
        move.SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
}

// One whole headless frame of the runtime with the tweens as its only work.
void BM_FrameWithTenThousandMoves(benchmark::State& state)
{
    Runtime runtime;
    StartMoves(state.range(0) != 0, state.range(1) != 0);
    // One tick ahead of the loop keeps first-frame work out of the timing.
    runtime.Tick();
    for (auto _ : state) runtime.Tick();
    // Each tick counts as ten thousand items, so the reported rate is in tweens per second.
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["live"] = TweenManager::Current().ActiveCount();
}
BENCHMARK(BM_FrameWithTenThousandMoves)
    ->ArgNames({"local", "parented"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

// The tween step alone.
void BM_AnimateStepTenThousandMoves(benchmark::State& state)
{
    Runtime runtime;
    StartMoves(false, false);
    TweenManager& manager = TweenManager::Current();
    for (auto _ : state) manager.AnimateStep(Runtime::kHeadlessFrameTime, Runtime::kHeadlessFrameTime);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_AnimateStepTenThousandMoves)->Unit(benchmark::kMicrosecond);

} // namespace
