/*
 * Asks the advert manager for its banner on enabling and withdraws it on disabling; without a
 * manager nothing happens.
 */
#include "game/hud/RespawnPanel.h"

#include "game/services/AdvertManager.h"

namespace game {

void RespawnPanel::OnEnable()
{
    if (AdvertManager* adverts = AdvertManager::Instance()) adverts->ShowBannerAd();
}

void RespawnPanel::OnDisable()
{
    if (AdvertManager* adverts = AdvertManager::Instance()) adverts->HideBannerAd();
}

} // namespace game
