/*
 * Plays the engine's mix through SDL. Create starts the audio subsystem and opens a device that
 * stays paused; Open hands over the mixer and lets the sound run, and Close pauses it and takes
 * the mixer away. SDL calls Pull on its own thread, so Open and Close change mixer_ under the
 * device lock.
 */
#include "device/SdlAudioDevice.h"

#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace device {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Create(int sampleRate, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto created = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(0));
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioDevice::Pull;
    wanted.userdata = created.get();
    // No changes allowed: SDL converts to what the card takes, so the mixer's rate stays the clock.
    SDL_AudioSpec obtained{};
    created->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (created->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return created;
}

SdlAudioDevice::~SdlAudioDevice()
{
    // Detaches the mixer before the device goes, so that no later callback can reach it.
    Close();
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Open(engine::AudioMixer& mixer)
{
    SDL_LockAudioDevice(device_);
    mixer_ = &mixer;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioDevice::Close()
{
    SDL_PauseAudioDevice(device_, 1);
    SDL_LockAudioDevice(device_);
    mixer_ = nullptr;
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::Pull(void* self, Uint8* stream, int bytes)
{
    auto& device = *static_cast<SdlAudioDevice*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    // A stereo frame is two floats, 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    // Without a mixer the buffer must still be filled, since SDL plays whatever it holds on
    // return.
    if (device.mixer_) device.mixer_->Mix(out, frames);
    else std::fill(out, out + frames * 2, 0.0f);
}

} // namespace device
