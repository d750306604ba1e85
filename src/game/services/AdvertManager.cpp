#include "game/services/AdvertManager.h"

namespace game {

void AdvertManager::Awake()
{
    instance_ = this;
}

void AdvertManager::OnDestroy()
{
    if (instance_ == this) instance_ = nullptr;
}

bool AdvertManager::IsRewardLoaded() const
{
    // No rewarded video is ever loaded until the advertising platform is connected.
    return false;
}

void AdvertManager::HideBannerAd()
{
    isBannerShown = false;
}

} // namespace game
