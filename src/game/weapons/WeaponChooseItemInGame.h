#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace game {

class WeaponChooseInGame;
class WeaponItem;

// One catalogue weapon in the in-match chooser: its name, and a button that switches to it while
// the player owns it. Weapons not owned show their lock and cannot be tapped.
class WeaponChooseItemInGame : public engine::Behaviour {
public:
    // Catalogue id of the weapon shown, which is also its number in the player's weapon order.
    int id = 0;
    bool owned = false;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> lockMark;

    // Shows `entry` as owned or not; a tap goes to `chooser`.
    void SetInfo(const WeaponItem& entry, bool isOwned, WeaponChooseInGame& chooser);

    static void Describe(engine::FieldList<WeaponChooseItemInGame> fields);

private:
    engine::Ref<WeaponChooseInGame> chooser_;
    bool listening_ = false;
};

} // namespace game
