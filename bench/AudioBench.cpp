/*
 * Times two per-frame jobs of the engine: mixing 32 looping voices into a stereo buffer, and
 * ticking 500 animators that share one controller. Both parse their sound or controller from
 * inline JSON and create their voices or animators before the timed loop, so only mixing,
 * parameter changes and ticks are measured. The inputs come from loop indices and a frame counter,
 * not from random draws, so each run does the same work.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// 32 looping voices at another rate than the output and at several pitches, so that every voice
// resamples: one second of output in device-sized blocks.
void BM_MixThirtyTwoVoicesForOneSecond(benchmark::State& state)
{
    // Synthesised once and shared as a const clip by all 32 voices, which differ only in their
    // settings.
    const auto clip = std::make_shared<const engine::AudioClip>(
        engine::SoundRecipe::Parse(
            R"({ "duration": 1, "seed": 4, "layers": [ { "wave": "saw", "frequency": 220, "sweepTo": 440 },
                                                       { "wave": "noise", "gain": 0.3, "lowPass": 2000 } ] })",
            "bench")
            .Synthesize("bench"));
    engine::AudioMixer mixer;
    for (int i = 0; i < 32; ++i) {
        engine::AudioMixer::VoiceSettings settings;
        settings.gain = 0.03f;
        // Cycles through the five positions -1, -0.5, 0, 0.5 and 1; voice 7, for example, has 7 %
        // 5 = 2 and sits in the middle.
        settings.pan = static_cast<float>(i % 5) * 0.5f - 1.0f;
        // Runs from 0.75 up to 1.37 for voice 31. It steps over 1 (voice 12 has 0.99, voice 13 has
        // 1.01), so no voice plays at its natural pitch.
        settings.pitch = 0.75f + 0.02f * static_cast<float>(i);
        settings.loop = true;
        mixer.Play(clip, settings);
    }
    constexpr int kBlock = 512;
    // Two floats per frame for left and right: Mix is given 512 frames and needs room for 1024
    // samples.
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        // Counts in frames and mixes the last block whole: a rate of 48000 would take 94 blocks,
        // since 48000 / 512 is 93.75.
        for (int mixed = 0; mixed < mixer.sampleRate(); mixed += kBlock) mixer.Mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * mixer.sampleRate());
}
BENCHMARK(BM_MixThirtyTwoVoicesForOneSecond)->Unit(benchmark::kMicrosecond);

// One frame of 500 animators whose parameters change every frame, so that transitions are taken.
void BM_FiveHundredAnimatorsPerFrame(benchmark::State& state)
{
    engine::Runtime runtime;
    const auto controller = std::make_shared<const engine::AnimatorController>(engine::AnimatorController::Parse(
        R"({ "parameters": [ { "name": "Speed", "type": "Float" }, { "name": "Shoot", "type": "Trigger" } ],
             "layers": [ { "name": "Base", "states": [ { "name": "Idle", "length": 1, "loop": true },
                                                       { "name": "Run", "length": 0.6, "loop": true },
                                                       { "name": "Fire", "length": 0.3 } ],
               "transitions": [
                 { "from": "Idle", "to": "Run", "duration": 0.1, "conditions": [ { "parameter": "Speed", "mode": "Greater", "threshold": 0.5 } ] },
                 { "from": "Run", "to": "Idle", "duration": 0.1, "conditions": [ { "parameter": "Speed", "mode": "Less", "threshold": 0.5 } ] },
                 { "from": "Any", "to": "Fire", "conditions": [ { "parameter": "Shoot" } ] },
                 { "from": "Fire", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.05 } ] },
               { "name": "Upper", "weight": 0.5, "states": [ { "name": "Aim", "length": 2, "loop": true } ] } ] })",
        "bench"));
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 500; ++i) {
        auto* animator = engine::GameObject::Create("Fighter " + std::to_string(i))->AddComponent<engine::Animator>();
        animator->SetController(controller);
        animators.push_back(animator);
    }
    int frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < animators.size(); ++i) {
            // Speed flips between 0 and 1 every 30 frames, on either side of the 0.5 threshold, so
            // both Idle to Run and Run to Idle get used. Adding the index staggers the flips: on
            // frame 0, animators 0 to 29 get 0 and 30 to 59 get 1.
            animators[i]->SetFloat("Speed", ((frame + static_cast<int>(i)) / 30) % 2 ? 1.0f : 0.0f);
            // Each animator is triggered once in 97 frames, which makes five or six of the 500
            // fire in any one frame instead of all together.
            if ((frame + static_cast<int>(i)) % 97 == 0) animators[i]->SetTrigger("Shoot");
        }
        runtime.Tick();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(animators.size()));
}
BENCHMARK(BM_FiveHundredAnimatorsPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
