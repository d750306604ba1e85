/*
 * Heals the player when a kit is picked up. Start runs the shared pickup start, then looks up the
 * player unless one is already set. PickUpItem either refuses with the full sound and keeps the
 * kit, or shows the effect, heals and removes it.
 */
#include "game/pickups/HealthPickup.h"

#include "engine/core/GameObject.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/data/FieldCodec.h"
#include "game/hud/SimpleHUD.h"
#include "game/player/FPSPlayer.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr int kHealthMessage = 0;
} // namespace

void HealthPickup::Start()
{
    Pickup::Start();
    if (!FPSPlayerComponent) FPSPlayerComponent = engine::GameObject::FindObjectOfType<FPSPlayer>();
}

void HealthPickup::PickUpItem()
{
    FPSPlayer* player = FPSPlayerComponent.get();
    // Full health would gain nothing and a dead player cannot be healed: the kit stays.
    if (!player || player->hitPoints <= 0.0f || player->hitPoints >= player->maximumHitPoints) {
        PlaySound(fullSound);
        return;
    }
    // The HUD is optional: without one the healing below still happens.
    if (SimpleHUD* hud = SimpleHUD::Instance()) {
        hud->ShowAddHpEffect();
        // The panel shows the kit's whole value with its fraction cut off, not the health gained:
        // a kit of 100 used at 90 of 100 shows 100.
        hud->ShowPickUpPanel(static_cast<int>(healthToAdd), kHealthMessage);
    }
    player->HealPlayer(healthToAdd, false);
    PlaySound(pickupSound);
    if (removeOnUse) RemoveFromScene(0);
}

void HealthPickup::Describe(engine::FieldList<HealthPickup> fields)
{
    fields.Field("healthToAdd", &HealthPickup::healthToAdd)
        .Field("removeOnUse", &HealthPickup::removeOnUse)
        .Field("pickupSound", &HealthPickup::pickupSound)
        .Field("fullSound", &HealthPickup::fullSound);
}

} // namespace game
