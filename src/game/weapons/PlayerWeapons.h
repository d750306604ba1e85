#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// The player's weapon inventory under the camera's weapon root: the state the held weapon reads
// and writes while it fires, reloads and throws.
class PlayerWeapons : public engine::Behaviour {
public:
    // Number of the selected weapon in the inventory's order; 0 is bare hands.
    int currentWeapon = 0;
    int grenadeWeapon = -1;
    bool switching = false;
    bool pullGrenadeState = false;
    bool grenadeThrownState = false;
    bool offhandThrowActive = false;
    bool displayingGrenade = false;
    float sprintSwitchTime = 0.0f;
    engine::Color shadeColor{0.5f, 0.5f, 0.5f, 1.0f};
    // The scene's sun, for the held weapon's shading.
    engine::Ref<engine::Transform> sunLightObj;
    // Muzzle flashes take this tint when the player fires with the head under water.
    engine::Color waterMuzzleFlashColor{0.4f, 0.6f, 0.8f, 1.0f};

    static void Describe(engine::FieldList<PlayerWeapons> fields);
};

} // namespace game
