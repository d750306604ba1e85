#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// The local player's vitals as far as the held weapon reads them, and the hit marker clock.
class FPSPlayer : public engine::Behaviour {
public:
    float hitPoints = 100.0f;
    bool zoomed = false;
    bool canBackstab = false;
    // Time of the player's last damaging hit; far in the past until the first one.
    float hitTime = -10.0f;
    bool hitMarkerState = false;

    // Records a damaging hit by the player's own weapon for the hit marker.
    void UpdateHitTime();

    static void Describe(engine::FieldList<FPSPlayer> fields);
};

} // namespace game
