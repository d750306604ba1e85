#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The game's advertising service; other parts reach it through Instance.
class AdvertManager : public engine::Behaviour {
public:
    static AdvertManager* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // True when a rewarded video is loaded and can be shown.
    bool IsRewardLoaded() const;
    // A match takes the banner off the screen while it is played.
    bool isBannerShown = false;
    void HideBannerAd();

private:
    static inline AdvertManager* instance_ = nullptr;
};

} // namespace game
