#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/Sprite.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace game {

class KillInfoPlaneItem;

// The battle scoreboard: both sides' fighters most kills first in a team battle, everyone in a
// free-for-all, refreshed each time it is shown.
class KillInfoPlane : public engine::Behaviour {
public:
    // The first half of the rows is the player's side, the second half the enemy side.
    std::vector<engine::Ref<KillInfoPlaneItem>> killInfoTeamList;
    std::vector<engine::Ref<KillInfoPlaneItem>> killInfoSoloList;
    engine::Ref<engine::Text> team1Text;
    engine::Ref<engine::Text> team2Text;
    engine::Ref<engine::GameObject> teamObj;
    engine::Ref<engine::GameObject> soloObj;
    engine::Ref<engine::Text> soloMaxText;
    engine::Ref<engine::Text> soloWinText;
    engine::Ref<engine::Button> closeBtn;
    std::vector<engine::SpriteHandle> headSprites;

    void Awake() override;
    void OnEnable() override;
    void Show();
    void Refresh();

    static void Describe(engine::FieldList<KillInfoPlane> fields);
};

} // namespace game
