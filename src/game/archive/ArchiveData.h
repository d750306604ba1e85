#pragma once

#include <string>
#include <string_view>

namespace game {

// The player's persistent state, read from and written to the installation's key-value store.
// It keeps nothing itself: every read asks the store, so a store replaced as a whole (the cloud
// merge) is seen at once. Getters apply the key's default when the key is absent; boolean getters
// are true only for a stored 1, and their setters take the integer to store. Setters write the
// store and nothing else: no event, no data version.
class ArchiveData {
public:
    static ArchiveData& GetInstance();

    ArchiveData(const ArchiveData&) = delete;
    ArchiveData& operator=(const ArchiveData&) = delete;

    // Wallet. Gold and tickets never go below 0.
    int GetPlayerMoney() const;
    void SetPlayerMoney(int value);
    int GetPlayerTickets() const;
    void SetPlayerTickets(int value);
    // Spends gold (a negative amount adds gold), raises "ON_MONEYNUM_CHANGED" with the balance
    // before and raises the data version. Checks nothing: callers make sure the player can pay.
    void UseMoney(int moneyUse);
    // Spends tickets (a negative amount adds tickets), raises "ON_TICKETS_CHANGED" and the data
    // version.
    void UseTickets(int ticketUse);

    // Inventory and selection.
    int GetGrenadeNum() const;
    void SetGrenadeNum(int value);
    int GetHealthNum() const;
    void SetHealthNum(int value);
    int GetFirstWeaponIndex() const;
    void SetFirstWeaponIndex(int value);
    int GetFirstCharacterIndex() const;
    void SetFirstCharacterIndex(int value);
    // "null" when no weapon is lent for a trial.
    std::string GetPlayerTryWeaponName() const;
    void SetPlayerTryWeaponName(std::string_view value);
    int GetRewardTimes() const;
    void SetRewardTimes(int value);

    // Profile and lifetime records.
    // Until a name is stored, every read makes up a new one ("Player" and four digits).
    std::string GetSelfName() const;
    void SetSelfName(std::string_view value);
    int GetSelfHeadSpriteIndex() const;
    void SetSelfHeadSpriteIndex(int value);
    int GetKillNum() const;
    void SetKillNum(int value);
    int GetHeadshotNum() const;
    void SetHeadshotNum(int value);
    int GetLocalSavedVersion() const;
    void SetLocalSavedVersion(int value);

    // Maps and match progress. A map's name (and "TeamMode", "SoloMode") is its own key.
    int GetMapLevel(std::string_view MapName) const;
    void SetMapLevel(std::string_view MapName, int MapIndex);
    int GetIsUnLockedNum(std::string_view mapName) const;
    void SetIsUnLockedNum(std::string_view mapName, int value);
    int GetChooseType() const;
    void SetChooseType(int value);
    std::string GetChooseNormalMapName() const;
    void SetChooseNormalMapName(std::string_view value);
    std::string GetChooseMapName() const;
    std::string GetTeamTimeLimit() const;
    void SetTeamTimeLimit(std::string_view value);
    bool HasTeamRewardTimeSet() const;
    int GetTeamWins() const;
    void SetTeamWins(int value);
    int GetTeamWinsRewardIndex() const;
    void SetTeamWinsRewardIndex(int value);
    int GetTeamWinsReward() const;
    void SetTeamWinsReward(int value);
    bool HasWinsRewardSet() const;

    // Settings.
    float GetSensivityValue() const;
    void SetSensivityValue(float value);
    bool GetMusicIsOn() const;
    void SetMusicIsOn(int value);
    bool GetSoundIsOn() const;
    void SetSoundIsOn(int value);
    bool GetAutoShootIsOn() const;
    void SetAutoShootIsOn(int value);
    bool GetAutoAimIsOn() const;
    void SetAutoAimIsOn(int value);
    int GetBloodColor() const;
    void SetBloodColor(int value);
    // `type` is one of "PX", "PY", "PZ", "Scale".
    float GetCustomButtonSize(int id, std::string_view type) const;
    void SetCustomButtonSize(int id, std::string_view type, float value);
    bool GetHasCustomButtonSize() const;
    void SetHasCustomButtonSize();

    // One-time flags and hints.
    bool GetFirstPlayGame() const;
    void SetFirstPlayGame();
    bool GetFirstUpdateWeapon() const;
    void SetFirstUpdateWeapon();
    bool GetFirstTimeTicketsSpin() const;
    void SetFirstTimeTicketsSpin();
    bool GetHasTicketsSpin() const;
    void SetHasTicketsSpin();
    bool GetIsShowNoBullet() const;
    void SetIsShowNoBullet(int value);
    bool GetIsShowNoTime() const;
    void SetIsShowNoTime(int value);
    bool GetIsRateUsFiveStars() const;
    void SetIsRateUsFiveStars(int value);

    // Lucky-draw days and counts.
    int GetLastFreeLuckDrawDay() const;
    void SetLastFreeLuckDrawDay(int value);
    int GetLastWatchMovieLuckDrawDay() const;
    void SetLastWatchMovieDrawDay(int value);
    int GetLastWatchMovieTimes() const;
    void SetLastWatchMovieTimes(int value);

    // Plain access to any key.
    std::string GetLocalArchiveData(std::string_view key, std::string_view defaultValue) const;
    int GetLocalArchiveData(std::string_view key, int defaultValue) const;
    float GetLocalArchiveData(std::string_view key, float defaultValue) const;
    void SetLocalArchiveData(std::string_view key, std::string_view value);
    void SetLocalArchiveData(std::string_view key, int value);
    void SetLocalArchiveData(std::string_view key, float value);

private:
    ArchiveData() = default;
};

} // namespace game
