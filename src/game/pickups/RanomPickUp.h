#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"
#include "game/pickups/RandomPickUpItem.h"

#include <vector>

namespace game {

// Switches the map's placed pickups on and off at random when the scene starts and every
// 45 seconds after, so the player cannot learn where supplies always are.
class RanomPickUp : public engine::Behaviour {
public:
    static constexpr float kRefreshInterval = 45.0f;

    std::vector<RandomPickUpItem> pickUpList;

    void Start() override;
    // An item is on when its randomNum reaches a random whole number from 0 to 99.
    void RefreshPickUps();

    static void Describe(engine::FieldList<RanomPickUp> fields);

private:
    engine::Routine RefreshEvery();
};

} // namespace game
