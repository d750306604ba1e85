#pragma once

#include "engine/core/Behaviour.h"

#include <functional>

namespace game {

// The game's advertising service; other parts reach it through Instance.
class AdvertManager : public engine::Behaviour {
public:
    static AdvertManager* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // True when a rewarded video is loaded and can be shown.
    bool IsRewardLoaded() const;
    // Plays a rewarded video; the callback hears true once the reward is earned, and false at once
    // when no video is ready.
    void ShowRewardAd(const std::function<void(bool)>& callback);
    void ShowBannerAd() { bannerShown_ = true; }
    void HideBannerAd() { bannerShown_ = false; }
    bool IsBannerShown() const { return bannerShown_; }

private:
    static inline AdvertManager* instance_ = nullptr;
    bool bannerShown_ = false;
};

} // namespace game
