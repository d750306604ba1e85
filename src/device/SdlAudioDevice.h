#pragma once

#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace device {

// The sound card through SDL: its audio thread pulls stereo float frames from the engine's mixer
// at the mixer's rate, so the audio clock (AudioSettings::dspTime) advances with the samples played.
class SdlAudioDevice : public engine::AudioDevice {
public:
    // An opened device, or nullptr with the reason in `error` (no sound card, no audio driver).
    static std::unique_ptr<SdlAudioDevice> Create(int sampleRate, std::string& error);
    ~SdlAudioDevice() override;

    void Open(engine::AudioMixer& mixer) override;
    void Close() override;

private:
    SdlAudioDevice(SDL_AudioDeviceID device) : device_(device) {}
    static void Pull(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_;
    engine::AudioMixer* mixer_ = nullptr;
};

} // namespace device
