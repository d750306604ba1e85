#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

// How many frames in a row, from `position` on, can move on by `step` at once. Every position
// from 2^(e-1) up to 2^e lies on a grid of ulp = 2^(e-53); a step added to a position on that
// grid, landing inside the same span, lands on the grid point nearest to position + step, which is
// position plus `step` rounded to the grid, the same for every frame (unless the step lies
// exactly halfway between two grid points). So within one span n frames add n grid steps, to the
// bit what adding one step per frame gives. `delta` receives the grid step; 0 frames means: move
// this frame on by itself. None of the frames counted starts at or beyond `length`.
int FramesInOneStride(double position, double step, double length, int frames, double& delta)
{
    constexpr double kGridPoints = 9007199254740992.0; // 2^53: grid points in one span
    if (frames < 2 || !(position >= std::numeric_limits<double>::min()) || !(step > 0.0)) return 0;
    int exponent = 0;
    std::frexp(position, &exponent); // position = m * 2^exponent with m in [0.5, 1)
    const double ulp = std::ldexp(1.0, exponent - 53);
    const double steps = step / ulp; // exact: a power of two apart
    if (steps >= kGridPoints / 4 || steps - std::floor(steps) == 0.5) return 0;
    const auto stride = static_cast<std::uint64_t>(std::floor(steps + 0.5));
    if (stride == 0) return 0;
    const auto at = static_cast<std::uint64_t>(position / ulp);
    const auto top = static_cast<std::uint64_t>(kGridPoints);
    // Each landing point stays at least one grid point below the span's top...
    const std::uint64_t inSpan = (top - 1 - at) / stride;
    // ...and each frame counted starts below the end (two fewer: the quotient is rounded).
    const double beforeEnd = std::floor((length / ulp - static_cast<double>(at)) / static_cast<double>(stride)) - 2.0;
    if (beforeEnd < 2.0) return 0;
    const std::uint64_t count =
        std::min({inSpan, static_cast<std::uint64_t>(beforeEnd), static_cast<std::uint64_t>(frames)});
    if (count < 2) return 0;
    delta = static_cast<double>(stride) * ulp;
    return static_cast<int>(count);
}

} // namespace

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate)
{
    if (sampleRate <= 0) throw std::invalid_argument("AudioMixer: the sample rate must be positive");
}

AudioMixer::Voice* AudioMixer::Find(VoiceId voice)
{
    if (voice == kNoVoice) return nullptr;
    // An id names its slot: ids are handed out as serial * kMaxVoices + slot.
    Voice& candidate = voices_[voice % kMaxVoices];
    return candidate.id == voice && candidate.slot != Slot::Free ? &candidate : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const { return const_cast<AudioMixer*>(this)->Find(voice); }

AudioMixer::Voice* AudioMixer::ClaimSlot(int priority)
{
    Voice* weakest = nullptr;
    for (Voice& voice : voices_) {
        if (voice.slot != Slot::Playing) return &voice;
        if (!weakest || voice.settings.priority > weakest->settings.priority) weakest = &voice;
    }
    return weakest->settings.priority > priority ? weakest : nullptr;
}

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                                     std::uint64_t startFrame, double offsetSeconds)
{
    if (!clip) return kNoVoice;
    std::shared_ptr<const AudioClip> replaced;
    std::lock_guard lock(mutex_);
    Voice* voice = ClaimSlot(settings.priority);
    if (!voice) return kNoVoice;
    replaced = std::move(voice->clip); // freed after the lock is let go
    voice->slot = Slot::Playing;
    voice->id = ++voicesStarted_ * kMaxVoices + static_cast<VoiceId>(voice - voices_.data());
    voice->settings = settings;
    voice->startFrame = startFrame;
    voice->position = std::clamp(offsetSeconds * clip->frequency(), 0.0, static_cast<double>(clip->samples()));
    voice->paused = false;
    voice->clip = std::move(clip);
    return voice->id;
}

void AudioMixer::Apply(VoiceId voice, const VoiceSettings& settings)
{
    std::lock_guard lock(mutex_);
    if (Voice* found = Find(voice)) found->settings = settings;
}

void AudioMixer::SetVoicePaused(VoiceId voice, bool paused)
{
    std::lock_guard lock(mutex_);
    if (Voice* found = Find(voice)) found->paused = paused;
}

void AudioMixer::Stop(VoiceId voice)
{
    std::shared_ptr<const AudioClip> released;
    std::lock_guard lock(mutex_);
    if (Voice* found = Find(voice)) {
        released = std::move(found->clip);
        found->slot = Slot::Free;
    }
}

bool AudioMixer::IsPlaying(VoiceId voice) const
{
    std::lock_guard lock(mutex_);
    const Voice* found = Find(voice);
    return found && found->slot == Slot::Playing;
}

double AudioMixer::Time(VoiceId voice) const
{
    std::lock_guard lock(mutex_);
    const Voice* found = Find(voice);
    if (!found || found->slot != Slot::Playing) return 0.0;
    return found->position / found->clip->frequency();
}

void AudioMixer::SetTime(VoiceId voice, double seconds)
{
    std::lock_guard lock(mutex_);
    if (Voice* found = Find(voice); found && found->slot == Slot::Playing)
        found->position = std::clamp(seconds * found->clip->frequency(), 0.0, static_cast<double>(found->clip->samples()));
}

int AudioMixer::playingVoices() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& voice) { return voice.slot == Slot::Playing; }));
}

void AudioMixer::SetMasterVolume(float volume)
{
    std::lock_guard lock(mutex_);
    masterVolume_ = std::max(volume, 0.0f);
}

void AudioMixer::SetPaused(bool paused)
{
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

void AudioMixer::MixVoice(Voice& voice, float* out, int frames, std::uint64_t clock)
{
    const std::uint64_t wait = voice.startFrame > clock ? voice.startFrame - clock : 0;
    if (wait >= static_cast<std::uint64_t>(frames)) return;
    const AudioClip& clip = *voice.clip;
    const int length = clip.samples();
    const int right = clip.channels() - 1;
    const double step = static_cast<double>(clip.frequency()) / sampleRate_ * std::max(voice.settings.pitch, 0.0f);
    const float pan = std::clamp(voice.settings.pan, -1.0f, 1.0f);
    const float gain = voice.settings.gain * masterVolume_;
    const float leftGain = gain * std::min(1.0f, 1.0f - pan);
    const float rightGain = gain * std::min(1.0f, 1.0f + pan);
    double position = voice.position;
    for (int frame = static_cast<int>(wait); frame < frames; ++frame) {
        if (position >= length) {
            if (!voice.settings.loop || length == 0) break;
            position = std::fmod(position, static_cast<double>(length));
        }
        if (!out) {
            double delta = 0.0;
            if (const int stride = FramesInOneStride(position, step, length, frames - frame, delta); stride > 0) {
                // The loop's own increment takes the last of the stride.
                position += static_cast<double>(stride - 1) * delta;
                frame += stride - 1;
            }
            position += step;
            continue;
        }
        const int at = static_cast<int>(position);
        const int next = at + 1 < length ? at + 1 : (voice.settings.loop ? 0 : at);
        const auto blend = static_cast<float>(position - at);
        const float leftSample = clip.Sample(at, 0) + (clip.Sample(next, 0) - clip.Sample(at, 0)) * blend;
        const float rightSample = clip.Sample(at, right) + (clip.Sample(next, right) - clip.Sample(at, right)) * blend;
        out[2 * frame] += leftSample * leftGain;
        out[2 * frame + 1] += rightSample * rightGain;
        position += step;
    }
    voice.position = position;
    voice.startFrame = 0;
    if (!voice.settings.loop && position >= length) {
        voice.slot = Slot::Finished;
        finishedVoices_.fetch_add(1, std::memory_order_release);
    }
}

void AudioMixer::Mix(float* out, int frames)
{
    if (frames <= 0) return;
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    Run(out, frames);
}

void AudioMixer::Advance(int frames)
{
    if (frames > 0) Run(nullptr, frames);
}

void AudioMixer::Run(float* out, int frames)
{
    std::lock_guard lock(mutex_);
    const std::uint64_t clock = clock_.load(std::memory_order_relaxed);
    if (!paused_)
        for (Voice& voice : voices_)
            if (voice.slot == Slot::Playing && !voice.paused) MixVoice(voice, out, frames, clock);
    clock_.store(clock + static_cast<std::uint64_t>(frames), std::memory_order_release);
}

void AudioMixer::ReleaseFinished()
{
    // Only this thread frees slots, so a voice seen finished here stays so until it is released.
    if (finishedVoices_.load(std::memory_order_acquire) == 0) return;
    std::array<std::shared_ptr<const AudioClip>, kMaxVoices> released;
    std::lock_guard lock(mutex_);
    finishedVoices_.store(0, std::memory_order_relaxed);
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].slot != Slot::Finished) continue;
        released[i] = std::move(voices_[i].clip);
        voices_[i].slot = Slot::Free;
    }
}

} // namespace engine
