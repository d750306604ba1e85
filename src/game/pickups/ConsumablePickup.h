#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/pickups/Pickup.h"

namespace game {

class FPSPlayer;

// Food and drink: used through the use input while touching them (never by walking into them),
// they lower one of the player's needs and restore a little health. Both needs are off in this
// game's matches, so an item only sounds full unless a level switches its need on.
class ConsumablePickup : public Pickup {
public:
    int healthToRestore = 5;
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<FPSPlayer> FPSPlayerComponent;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void PickUpItem() override;

protected:
    // Which of the player's needs the item serves.
    struct Need {
        bool FPSPlayer::*used;
        float FPSPlayer::*points;
        void (FPSPlayer::*update)(float amt);
    };

    explicit ConsumablePickup(Need need) : need_(need) {}
    // How far one item lowers the need.
    virtual int AmountToRemove() const = 0;

private:
    Need need_;
};

} // namespace game
