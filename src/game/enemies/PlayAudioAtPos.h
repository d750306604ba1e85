#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

#include <glm/vec3.hpp>
#include <memory>

namespace engine {
class AudioSource;
}

namespace game {

// Plays a clip at a place in the world on one of the object pool's positional sound sources.
// Carried by the pooled sound object as its timer: it goes back to the pool when the clip ends.
class PlayAudioAtPos : public engine::Behaviour {
public:
    static constexpr int soundPoolIndex = 0;

    // The source used, or none when there is no clip, no pool or no source in the pool.
    static engine::AudioSource* PlayClipAt(const std::shared_ptr<const engine::AudioClip>& clip, const glm::vec3& pos,
                                           float vol, float blend, float pitch, float minDist, float maxDist);

private:
    void StartReturnTimer(float seconds);
    engine::Routine ReturnAfter(float seconds);
};

} // namespace game
