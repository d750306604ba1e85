#pragma once

namespace game {

// The names of the events on the bus. Each name is always raised and listened to with one
// argument signature, noted beside it.
struct EventStringEnum {
    static constexpr const char* OnSensitivityValueChanged = "ON_SENSITIVITY_VALUE_CHANGED_EVENT"; // (float)
    static constexpr const char* OnVolumeChanged = "ON_VOLUME_CHANGED";                            // ()
    static constexpr const char* OnMusicChanged = "ON_MUSIC_CHANGED";                              // ()
    static constexpr const char* OnMoneyNumChanged = "ON_MONEYNUM_CHANGED"; // (int balance before)
    static constexpr const char* OnTicketsNumChanged = "ON_TICKETS_CHANGED";  // ()
    static constexpr const char* OnPromotionAdsOn = "ON_Promotion_Ads_On";    // (bool)
    static constexpr const char* OnSelfInfoChanged = "On_OnSelfInfoChanged";  // ()
    static constexpr const char* OnUnlockMapByMoney = "On_OnUnlockMapByCost"; // ()
    static constexpr const char* OnSelectedMapChanged = "On_OnSelectedMapChanged"; // (std::string)
    static constexpr const char* OnUnlockWeaponChanged = "On_Unlock_Num_Changed";  // ()
    static constexpr const char* OnDamageEffect = "On_DamageEffect_Changed"; // (engine::Transform*, bool)
    static constexpr const char* OnAimChanged = "On_Aim_Changed";            // ()

    // Reserved names that nothing raises or listens to yet.
    static constexpr const char* OnChooseMap = "ON_CHOOSE_MAP_EVENT";
    static constexpr const char* OnPickUpWeaponItem = "ON_PICK_UP_WEAPON_ITEM";
    static constexpr const char* OnPlayFabLeaderBoardChanged = "On_OnPlayFabLeaderBoardChanged";
    static constexpr const char* OnLeaderboardPlayerInfoChanged = "On_OnLeaderboardPlayerInfoChanged";
    static constexpr const char* OnPlayFabLoginSuccess = "On_OnPlayFabLoginSuccess";
    static constexpr const char* OnPlayFabHeadDownloadSuccess = "On_OnPlayFabHeadDownloadSuccess";
    static constexpr const char* OnHighlyRecommentedDataDownload = "On_HighlyRecommented_DataDownload";
    static constexpr const char* OnCommonRecommentedIconChanged = "On_CommonRecommented_IconChanged";
    static constexpr const char* OnGameFinish = "On_Game_Finish";
    static constexpr const char* OnPlayerDamaged = "On_Player_Damaged";
    static constexpr const char* OnAutoShootChanged = "On_AutoShoot_Changed";
};

} // namespace game
