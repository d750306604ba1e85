#pragma once

#include "engine/audio/AudioClip.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace engine {

// Mixes the playing voices into interleaved stereo float frames. The device calls Mix from its
// audio thread while the game thread starts, changes and stops voices: every call takes one mutex,
// which Mix holds for one block, and nothing in Mix allocates or frees (finished voices give their
// clips back in ReleaseFinished, on the game thread).
//
// The audio clock counts the frames mixed so far; scheduled voices start on an exact frame of it.
class AudioMixer {
public:
    using VoiceId = std::uint64_t;
    static constexpr VoiceId kNoVoice = 0;
    static constexpr int kMaxVoices = 64;
    static constexpr int kDefaultSampleRate = 48000;

    // What the game side decides for a voice; the mixer applies it from the next block.
    struct VoiceSettings {
        float gain = 1.0f;
        float pan = 0.0f;   // -1 left ... 1 right; 0 plays both sides at full gain
        float pitch = 1.0f; // playback rate; 0 holds the voice still
        bool loop = false;
        int priority = 128; // 0 is the most important; a full mixer gives way to lower numbers
    };

    explicit AudioMixer(int sampleRate = kDefaultSampleRate);

    int sampleRate() const { return sampleRate_; }
    // Frames mixed since the mixer was made.
    std::uint64_t clock() const { return clock_.load(std::memory_order_acquire); }
    double dspTime() const { return static_cast<double>(clock()) / sampleRate_; }

    // Starts `clip` at audio-clock frame `startFrame` (a frame already mixed means the next block),
    // `offsetSeconds` into the clip. kNoVoice when every voice is taken by a more important sound.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, std::uint64_t startFrame = 0,
                 double offsetSeconds = 0.0);
    void Apply(VoiceId voice, const VoiceSettings& settings);
    void SetVoicePaused(VoiceId voice, bool paused);
    void Stop(VoiceId voice);
    // Scheduled, sounding or paused: anything but stopped or played to its end.
    bool IsPlaying(VoiceId voice) const;
    // Seconds into the clip; 0 for a voice that is not playing.
    double Time(VoiceId voice) const;
    void SetTime(VoiceId voice, double seconds);
    int playingVoices() const;

    void SetMasterVolume(float volume);
    // A paused mixer keeps its clock running but holds every voice where it is and sounds nothing.
    void SetPaused(bool paused);

    void Mix(float* out, int frames);
    // Moves the clock and every voice on by `frames` exactly as Mix would, without making sound.
    void Advance(int frames);
    // Drops the clips of voices that played to their end. Game thread only.
    void ReleaseFinished();

private:
    enum class Slot { Free, Playing, Finished };
    struct Voice {
        Slot slot = Slot::Free;
        VoiceId id = kNoVoice;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        std::uint64_t startFrame = 0;
        double position = 0.0; // in clip frames
        bool paused = false;
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    Voice* ClaimSlot(int priority);
    // With `out` null the voice only moves on.
    void MixVoice(Voice& voice, float* out, int frames, std::uint64_t clock);
    void Run(float* out, int frames);

    const int sampleRate_;
    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_{};
    VoiceId voicesStarted_ = 0;
    std::atomic<int> finishedVoices_{0}; // played to their end since the last ReleaseFinished
    float masterVolume_ = 1.0f;
    bool paused_ = false;
    std::atomic<std::uint64_t> clock_{0};
};

} // namespace engine
