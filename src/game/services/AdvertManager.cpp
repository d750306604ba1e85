#include "game/services/AdvertManager.h"

#include "engine/core/Log.h"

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

void AdvertManager::ShowRewardAd(const std::function<void(bool)>& callback)
{
    // Without a loaded video (always, until the advertising platform is connected) the answer is
    // no reward, at once.
    engine::Log::Info("AdvertManager: no rewarded video is ready");
    if (callback) callback(false);
}

} // namespace game
