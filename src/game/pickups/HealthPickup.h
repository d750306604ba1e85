#pragma once

#include "engine/core/Ref.h"
#include "game/pickups/Pickup.h"

namespace game {

class FPSPlayer;

// A health kit: heals the player by healthToAdd, up to the maximum.
class HealthPickup : public Pickup {
public:
    float healthToAdd = 100.0f;
    engine::Ref<FPSPlayer> FPSPlayerComponent;

    void Start() override;
    void PickUpItem() override;

    static void Describe(engine::FieldList<HealthPickup> fields);
};

} // namespace game
