/*
 * Answers from the audio system's mixer, or with 0 seconds and the mixer's default rate when there
 * is no runtime or no audio system to ask.
 */
#include "engine/audio/AudioSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
const AudioSystem* System() { return Runtime::Exists() ? Runtime::Current().GetSubsystem<AudioSystem>() : nullptr; }
} // namespace

double AudioSettings::dspTime()
{
    const AudioSystem* system = System();
    return system ? system->mixer().dspTime() : 0.0;
}

int AudioSettings::outputSampleRate()
{
    const AudioSystem* system = System();
    return system ? system->mixer().sampleRate() : AudioMixer::kDefaultSampleRate;
}

} // namespace engine
