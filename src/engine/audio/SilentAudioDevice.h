#pragma once

#include "engine/audio/AudioDevice.h"

#include <vector>

namespace engine {

// The device of headless runs: nothing is heard, but each frame pulls as many frames through the
// mixer as the frame's unscaled time covers, so the audio clock and the voices move with the game
// exactly and repeatably. Holding it stops the clock.
class SilentAudioDevice : public AudioDevice {
public:
    void Open(AudioMixer& mixer) override;
    void Close() override;
    void Pump(float unscaledDeltaTime) override;

    void Hold(bool held) { held_ = held; }

    // Keeps every mixed frame (interleaved stereo) for inspection, from now on.
    void StartCapture();
    const std::vector<float>& captured() const { return captured_; }

private:
    AudioMixer* mixer_ = nullptr;
    bool held_ = false;
    bool capturing_ = false;
    double owedFrames_ = 0.0; // the fraction of a frame that the last pump could not mix
    std::vector<float> captured_;
};

} // namespace engine
