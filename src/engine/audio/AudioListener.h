#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// The ears of the scene, usually on the camera: 3D sources are heard from its position and with
// its orientation. Only one listener hears at a time, the first one enabled; without one, nothing
// is heard (the audio clock still runs).
class AudioListener : public Behaviour {
public:
    // The master volume (0 silences everything) and pause (holds every voice) of all audio.
    static inline float volume = 1.0f;
    static inline bool pause = false;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
