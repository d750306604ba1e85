#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

namespace game {

class PlayerWeapons;

// The panel that lists the catalogue during a match; choosing an owned weapon switches to it and
// makes it the weapon the next match starts with.
class WeaponChooseInGame : public engine::Behaviour {
public:
    // Re-read ownership before switching, for a weapon bought or lent while the panel was open.
    bool refreshOwnership = true;
    engine::Ref<PlayerWeapons> playerWeapons;

    void Start() override;
    // The weapon of catalogue id `id` was tapped. Weapons the player does not own change nothing.
    void ChooseWeapon(int id);

    static void Describe(engine::FieldList<WeaponChooseInGame> fields);
};

} // namespace game
