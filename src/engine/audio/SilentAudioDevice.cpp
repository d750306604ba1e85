#include "engine/audio/SilentAudioDevice.h"

#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

void SilentAudioDevice::Open(AudioMixer& mixer)
{
    mixer_ = &mixer;
    owedFrames_ = 0.0;
}

void SilentAudioDevice::Close() { mixer_ = nullptr; }

void SilentAudioDevice::StartCapture()
{
    capturing_ = true;
    captured_.clear();
}

void SilentAudioDevice::Pump(float unscaledDeltaTime)
{
    if (!mixer_ || held_ || unscaledDeltaTime <= 0.0f) return;
    owedFrames_ += static_cast<double>(unscaledDeltaTime) * mixer_->sampleRate();
    const double whole = std::floor(owedFrames_ + 1e-6); // 1/60 s at 48 kHz is 800 frames, not 799.99
    owedFrames_ -= whole;
    const int frames = static_cast<int>(whole);
    if (frames <= 0) return;
    // Nobody hears these frames unless they are kept, so the voices only move on.
    if (!capturing_) {
        mixer_->Advance(frames);
        return;
    }
    const std::size_t kept = captured_.size();
    captured_.resize(kept + static_cast<std::size_t>(frames) * 2);
    mixer_->Mix(captured_.data() + kept, frames);
}

} // namespace engine
