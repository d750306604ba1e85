/*
 * Lets the player use up an item to lower one need and regain some health. The member pointers in
 * need_ choose the flag, the points and the update method on FPSPlayer, so PickUpItem works for
 * whichever need the subclass passed in. A need that is off or at zero leaves the item in place.
 */
#include "game/pickups/ConsumablePickup.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/player/FPSPlayer.h"

#include <algorithm>

namespace game {

void ConsumablePickup::Start()
{
    // Not the shared start: the pickup-range talent widens only what is taken by walking in.
    myTransform = &transform();
    if (!FPSPlayerComponent) FPSPlayerComponent = engine::GameObject::FindObjectOfType<FPSPlayer>();
    if (!playerObj && FPSPlayerComponent) playerObj = &FPSPlayerComponent->gameObject();
    // The item lies in the player's way without blocking it.
    const auto* own = GetComponent<engine::Collider>();
    const auto* capsule = playerObj ? playerObj->GetComponent<engine::CapsuleCollider>() : nullptr;
    if (own && capsule) engine::Physics::IgnoreCollision(*own, *capsule);
}

// Left empty to replace the base trigger, which would pick the item up on touch.
void ConsumablePickup::OnTriggerEnter(engine::Collider&) {}

void ConsumablePickup::PickUpItem()
{
    FPSPlayer* player = FPSPlayerComponent.get();
    if (!player || !(player->*need_.used) || player->*need_.points <= 0.0f) {
        PlaySound(fullSound);
        return;
    }
    // An item worth 15 used at 10 points passes on -10, not -15.
    const float lowered = std::min(static_cast<float>(AmountToRemove()), player->*need_.points);
    (player->*need_.update)(-lowered);
    // At 97 of 100 health an item restoring 5 heals 3; at full health it heals 0 but is still used
    // up.
    const float missing = std::max(player->maximumHitPoints - player->hitPoints, 0.0f);
    player->HealPlayer(std::min(static_cast<float>(healthToRestore), missing), false);
    PlaySound(pickupSound);
    if (removeOnUse) RemoveFromScene(0);
}

} // namespace game
