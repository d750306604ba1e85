#pragma once

#include "engine/audio/AudioClip.h"

#include <glm/vec3.hpp>
#include <memory>

namespace engine {
class AudioSource;
}

namespace game {

// Plays a clip at a place in the world on one of the object pool's positional sound sources.
class PlayAudioAtPos {
public:
    // The source used, or none when there is no clip or no pool to play it on.
    static engine::AudioSource* PlayClipAt(const std::shared_ptr<const engine::AudioClip>& clip, const glm::vec3& pos,
                                           float vol, float blend, float pitch, float minDist, float maxDist);
};

} // namespace game
