#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/Sprite.h"
#include "game/enemies/KillType.h"

#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class PlayerData;

// One line of the battle kill feed: killer, weapon picture, victim. The HUD holds a fixed set of
// them; a line shows for a while and then hands itself back.
class KillInfoTips : public engine::Behaviour {
public:
    static constexpr float kShowTime = 5.0f;

    engine::Color blueColor{0.25f, 0.55f, 1.0f, 1.0f};
    engine::Color redColor{1.0f, 0.25f, 0.2f, 1.0f};
    engine::Ref<engine::Text> dieName;
    engine::Ref<engine::Text> killerName;
    engine::Ref<engine::Image> killTypeImg;
    // Pictures by kill type; an unknown type shows the gun picture (entry 1).
    std::vector<engine::SpriteHandle> typeImgList;

    // Shows the line for kShowTime seconds.
    void InitInfo(const PlayerData& dier, const PlayerData& killer, KillType killType, bool isTeamMode);
    // In a team battle a name is blue for the player's side; in a free-for-all only the player's is.
    engine::Color NameColor(int fighterId, bool isTeamMode) const;

    static void Describe(engine::FieldList<KillInfoTips> fields);

private:
    engine::Routine HideLater();
};

} // namespace game
