#pragma once

namespace engine {

class AudioMixer;

// Where mixed sound goes. A real device pulls frames from the mixer on its own audio thread once
// opened; a device without a thread is pumped once per frame with the frame's unscaled time.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts pulling from `mixer`, which outlives the device's use of it (until Close).
    virtual void Open(AudioMixer& mixer) = 0;
    virtual void Close() = 0;
    // Called on the game thread once per frame.
    virtual void Pump(float /*unscaledDeltaTime*/) {}
};

} // namespace engine
