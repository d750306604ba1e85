#include "game/enemies/PlayAudioAtPos.h"

namespace game {

engine::AudioSource* PlayAudioAtPos::PlayClipAt(const std::shared_ptr<const engine::AudioClip>&, const glm::vec3&,
                                                float, float, float, float, float)
{
    // The positional sources come from the scene's object pool; until a scene has one, nothing plays.
    return nullptr;
}

} // namespace game
