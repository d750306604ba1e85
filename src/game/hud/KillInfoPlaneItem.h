#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/Sprite.h"

#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class PlayerData;

// One row of the scoreboard (and of the battle results): rank, avatar, name, kills, deaths.
class KillInfoPlaneItem : public engine::Behaviour {
public:
    engine::Ref<engine::Image> playerHead;
    engine::Ref<engine::Text> playerRank;
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> playerKill;
    engine::Ref<engine::Text> playerDeath;
    engine::Ref<engine::GameObject> zijiImg;
    engine::Ref<engine::GameObject> firstImg;

    // `rank` counts from 0. `headSprites` are the avatar pictures; the player shows the one
    // chosen in the profile.
    void SetInfo(const PlayerData& data, int rank, const std::vector<engine::SpriteHandle>& headSprites);

    static void Describe(engine::FieldList<KillInfoPlaneItem> fields);
};

} // namespace game
