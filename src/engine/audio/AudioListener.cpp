/*
 * Registers the listener with the audio system while it is enabled, creating that system on enable
 * if need be.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

void AudioListener::OnEnable() { Runtime::Current().GetOrAddSubsystem<AudioSystem>().Add(*this); }

void AudioListener::OnDisable()
{
    if (auto* system = Runtime::Current().GetSubsystem<AudioSystem>()) system->Remove(*this);
}

} // namespace engine
