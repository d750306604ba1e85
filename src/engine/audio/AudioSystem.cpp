/*
 * Keeps borrowed pointers to the enabled sources and listeners and turns them into sound once a
 * frame. AnimateStep sets the mixer's volume and pause state, lets the sources update their
 * voices, and only then pumps the device, so this frame's changes reach the frames it pulls.
 * Finished voices are released last.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem() { SetDevice(std::make_unique<SilentAudioDevice>()); }

AudioSystem::~AudioSystem()
{
    if (device_) device_->Close();
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device)
{
    // The old device lets go of mixer_ before the new one opens on it.
    if (device_) device_->Close();
    device_ = std::move(device);
    if (device_) device_->Open(mixer_);
}

void AudioSystem::Add(AudioSource& source)
{
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::Add(AudioListener& listener)
{
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void AudioSystem::Remove(AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioSystem::AnimateStep(float, float unscaledDeltaTime)
{
    const AudioListener* hearing = listener();
    // With no enabled listener the volume is 0, yet the sources are refreshed and the device
    // pumped as usual.
    mixer_.SetMasterVolume(hearing ? AudioListener::volume : 0.0f);
    mixer_.SetPaused(AudioListener::pause);
    // Sources only change voices here; none enables or disables another, so the list holds still.
    for (AudioSource* source : sources_) source->Refresh(mixer_, hearing, unscaledDeltaTime);
    if (device_) device_->Pump(unscaledDeltaTime);
    mixer_.ReleaseFinished();
}

} // namespace engine
