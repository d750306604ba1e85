#pragma once

namespace engine {

// The audio clock and output format of the running game.
class AudioSettings {
public:
    // Seconds of audio mixed so far on the output device. It stands still while no audio runs:
    // before anything made a sound system, without a device, or while the device is held.
    static double dspTime();
    static int outputSampleRate();
};

} // namespace engine
