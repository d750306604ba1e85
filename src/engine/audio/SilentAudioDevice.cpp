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
    buffer_.resize(static_cast<std::size_t>(frames) * 2);
    mixer_->Mix(buffer_.data(), frames);
    if (capturing_) captured_.insert(captured_.end(), buffer_.begin(), buffer_.end());
}

} // namespace engine
