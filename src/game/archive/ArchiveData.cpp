/*
 * Reads and writes the player's saved values in the shared key-value store: wallet, loadout,
 * profile, progress, settings and one-time markers. The object keeps no copy, so each getter asks
 * the store again and supplies the default for a key that was never written. The setters only
 * store. UseMoney and UseTickets do more: they store the new balance, then raise an event, then
 * raise the local data version. The key texts are the save format, so changing one makes the
 * values already saved under it unreachable.
 */
#include "game/archive/ArchiveData.h"

#include "engine/core/Random.h"
#include "engine/store/KeyValueStore.h"
#include "game/events/EventDispatcher.h"
#include "game/events/EventStringEnum.h"
#include "game/services/GamePlayData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

namespace {
engine::KeyValueStore& Store() { return engine::KeyValueStore::Shared(); }

// Only a stored 1 counts as true; 0, 2 or -1 read as false. The default matters only while the key
// is absent.
bool IsOne(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue) == 1; }

// Balances are worked out in 64 bits and stored clamped, so that no reward, refund or restored
// save can wrap a wallet around.
int ClampedBalance(std::int64_t balance)
{
    // A balance of 2147483647 plus 100 stays at 2147483647, and 30 minus 50 becomes 0. The type is
    // named because std::clamp needs the value and both limits to be of one type.
    return static_cast<int>(std::clamp<std::int64_t>(balance, 0, std::numeric_limits<int>::max()));
}

// Id 3 with type "X" gives "Custom3X". The getter and the setter both build their key here, so
// they cannot drift apart.
std::string CustomButtonKey(int id, std::string_view type)
{
    std::string key = "Custom" + std::to_string(id);
    key += type;
    return key;
}

// The prefix keeps a map's unlock count apart from its level, which is stored under the bare map
// name.
std::string UnlockedMapKey(std::string_view mapName)
{
    std::string key = "IsCostMapss_";
    key += mapName;
    return key;
}
} // namespace

ArchiveData& ArchiveData::GetInstance()
{
    // Built on the first call and shared by all later ones; the language makes this first
    // construction happen once even with several threads.
    static ArchiveData instance;
    return instance;
}

int ArchiveData::GetPlayerMoney() const { return Store().GetInt("PlayerMoney", 0); }
// A negative amount is stored as 0. No event is raised here, so a display that listens for changes
// learns of them through UseMoney.
void ArchiveData::SetPlayerMoney(int value) { Store().SetInt("PlayerMoney", std::max(value, 0)); }
int ArchiveData::GetPlayerTickets() const { return Store().GetInt("PlayerTickets", 0); }
void ArchiveData::SetPlayerTickets(int value) { Store().SetInt("PlayerTickets", std::max(value, 0)); }

// A negative moneyUse pays money in: with 100 in the wallet, 30 leaves 70 and -50 makes 150.
// Spending more than there is empties the wallet without an error, so whoever sells something must
// check the balance first.
void ArchiveData::UseMoney(int moneyUse)
{
    // Read before the write, because the event carries the old balance. A listener gets 100 from
    // the event and already reads 70 from GetPlayerMoney.
    const int before = GetPlayerMoney();
    SetPlayerMoney(ClampedBalance(std::int64_t{before} - moneyUse));
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnMoneyNumChanged, before);
    GamePlayData::AddLocalDataVersion();
}

// Works like UseMoney, but the event carries no old balance; a listener reads the new one from
// GetPlayerTickets.
void ArchiveData::UseTickets(int ticketUse)
{
    SetPlayerTickets(ClampedBalance(std::int64_t{GetPlayerTickets()} - ticketUse));
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnTicketsNumChanged);
    GamePlayData::AddLocalDataVersion();
}

// A fresh save starts with one grenade and, below, one health item. As with the wallet, the
// setters keep the counts from going below 0.
int ArchiveData::GetGrenadeNum() const { return Store().GetInt("CsShootGrenadeNum", 1); }
void ArchiveData::SetGrenadeNum(int value) { Store().SetInt("CsShootGrenadeNum", std::max(value, 0)); }
int ArchiveData::GetHealthNum() const { return Store().GetInt("CsShootHealthNum", 1); }
void ArchiveData::SetHealthNum(int value) { Store().SetInt("CsShootHealthNum", std::max(value, 0)); }
// Index 4 is the first weapon until another is stored. The index is not checked against any weapon
// list, here or in the setter.
int ArchiveData::GetFirstWeaponIndex() const { return Store().GetInt("FirstWeapon", 4); }
void ArchiveData::SetFirstWeaponIndex(int value) { Store().SetInt("FirstWeapon", value); }
int ArchiveData::GetFirstCharacterIndex() const { return Store().GetInt("FirstCharacter", 0); }
void ArchiveData::SetFirstCharacterIndex(int value) { Store().SetInt("FirstCharacter", value); }
// With no trial weapon stored this gives the text "null", not an empty string, so callers have to
// compare with that word.
std::string ArchiveData::GetPlayerTryWeaponName() const { return Store().GetString("TryWeaponString", "null"); }
void ArchiveData::SetPlayerTryWeaponName(std::string_view value) { Store().SetString("TryWeaponString", value); }
int ArchiveData::GetRewardTimes() const { return Store().GetInt("RewardTimes", 0); }
void ArchiveData::SetRewardTimes(int value) { Store().SetInt("RewardTimes", value); }

// Until a name is stored each call draws a new number, so two calls can give two names. Code that
// shows the name in several places should ask once and keep the answer.
std::string ArchiveData::GetSelfName() const
{
    if (Store().HasKey("SelfName")) return Store().GetString("SelfName");
    // Deliberately not stored: the games service or the cloud merge gives the real name later.
    return "Player" + std::to_string(engine::Random::Range(1000, 9999));
}
void ArchiveData::SetSelfName(std::string_view value) { Store().SetString("SelfName", value); }
// -1 means that no picture was stored, which keeps it apart from picture 0.
int ArchiveData::GetSelfHeadSpriteIndex() const { return Store().GetInt("SelfHeadIndex", -1); }
void ArchiveData::SetSelfHeadSpriteIndex(int value) { Store().SetInt("SelfHeadIndex", value); }
int ArchiveData::GetKillNum() const { return Store().GetInt("KillNum", 0); }
void ArchiveData::SetKillNum(int value) { Store().SetInt("KillNum", value); }
int ArchiveData::GetHeadshotNum() const { return Store().GetInt("HeadshotNum", 0); }
void ArchiveData::SetHeadshotNum(int value) { Store().SetInt("HeadshotNum", value); }
int ArchiveData::GetLocalSavedVersion() const { return Store().GetInt("SavedDataVersion", 0); }
void ArchiveData::SetLocalSavedVersion(int value) { Store().SetInt("SavedDataVersion", value); }

// The map name itself is the key, so a map must not be named like another key of this store, such
// as "KillNum"; the two would overwrite each other.
int ArchiveData::GetMapLevel(std::string_view MapName) const { return Store().GetInt(MapName, 0); }
void ArchiveData::SetMapLevel(std::string_view MapName, int MapIndex) { Store().SetInt(MapName, MapIndex); }
int ArchiveData::GetIsUnLockedNum(std::string_view mapName) const { return Store().GetInt(UnlockedMapKey(mapName), 0); }
void ArchiveData::SetIsUnLockedNum(std::string_view mapName, int value) { Store().SetInt(UnlockedMapKey(mapName), value); }
int ArchiveData::GetChooseType() const { return Store().GetInt("ChooseType", 0); }
void ArchiveData::SetChooseType(int value) { Store().SetInt("ChooseType", value); }
std::string ArchiveData::GetChooseNormalMapName() const { return Store().GetString("ChooseNormalMapName", ""); }
void ArchiveData::SetChooseNormalMapName(std::string_view value) { Store().SetString("ChooseNormalMapName", value); }
std::string ArchiveData::GetChooseMapName() const { return Store().GetString("ChooseMapName", ""); }
std::string ArchiveData::GetTeamTimeLimit() const { return Store().GetString("TeamTimeLimit", ""); }
void ArchiveData::SetTeamTimeLimit(std::string_view value) { Store().SetString("TeamTimeLimit", value); }
// Asks for the key, not the text, because GetTeamTimeLimit gives an empty string both for a
// missing limit and for one stored empty.
bool ArchiveData::HasTeamRewardTimeSet() const { return Store().HasKey("TeamTimeLimit"); }
int ArchiveData::GetTeamWins() const { return Store().GetInt("TeamWins", 0); }
void ArchiveData::SetTeamWins(int value) { Store().SetInt("TeamWins", value); }
// -1 until an index is stored, so that index 0 can be told from none.
int ArchiveData::GetTeamWinsRewardIndex() const { return Store().GetInt("TeamWinsRewardIndex", -1); }
void ArchiveData::SetTeamWinsRewardIndex(int value) { Store().SetInt("TeamWinsRewardIndex", value); }
int ArchiveData::GetTeamWinsReward() const { return Store().GetInt("TeamWinsReward", 0); }
void ArchiveData::SetTeamWinsReward(int value) { Store().SetInt("TeamWinsReward", value); }
// A stored reward of 0 counts as set; GetTeamWinsReward alone cannot show the difference.
bool ArchiveData::HasWinsRewardSet() const { return Store().HasKey("TeamWinsReward"); }

float ArchiveData::GetSensivityValue() const { return Store().GetFloat("Sensivity", 0.6f); }
void ArchiveData::SetSensivityValue(float value) { Store().SetFloat("Sensivity", value); }
// This switch and the three after it are on in a fresh save. Their setters take an int, and any
// value but 1 switches them off.
bool ArchiveData::GetMusicIsOn() const { return IsOne("IsMusicOn", 1); }
void ArchiveData::SetMusicIsOn(int value) { Store().SetInt("IsMusicOn", value); }
bool ArchiveData::GetSoundIsOn() const { return IsOne("IsSoundOn", 1); }
void ArchiveData::SetSoundIsOn(int value) { Store().SetInt("IsSoundOn", value); }
bool ArchiveData::GetAutoShootIsOn() const { return IsOne("IsShootOn", 1); }
void ArchiveData::SetAutoShootIsOn(int value) { Store().SetInt("IsShootOn", value); }
bool ArchiveData::GetAutoAimIsOn() const { return IsOne("IsAimOn", 1); }
void ArchiveData::SetAutoAimIsOn(int value) { Store().SetInt("IsAimOn", value); }
int ArchiveData::GetBloodColor() const { return Store().GetInt("BloodColor", 0); }
void ArchiveData::SetBloodColor(int value) { Store().SetInt("BloodColor", value); }
// 0 means that no size was stored for this button, so it must not be applied as a real size.
float ArchiveData::GetCustomButtonSize(int id, std::string_view type) const
{
    return Store().GetFloat(CustomButtonKey(id, type), 0.0f);
}
void ArchiveData::SetCustomButtonSize(int id, std::string_view type, float value)
{
    Store().SetFloat(CustomButtonKey(id, type), value);
}
bool ArchiveData::GetHasCustomButtonSize() const { return IsOne("HasCustomButtonSize", 0); }
// SetCustomButtonSize does not set this marker; the caller sets it as well after storing the
// sizes.
void ArchiveData::SetHasCustomButtonSize() { Store().SetInt("HasCustomButtonSize", 1); }

// False in a fresh save and true once SetFirstPlayGame has run, so true means that the marker is
// set, not that this is the first game. The three markers below work the same way, and their
// setters can only switch them on.
bool ArchiveData::GetFirstPlayGame() const { return IsOne("FirstPlayGame", 0); }
void ArchiveData::SetFirstPlayGame() { Store().SetInt("FirstPlayGame", 1); }
bool ArchiveData::GetFirstUpdateWeapon() const { return IsOne("FirstUpdateWeapon", 0); }
void ArchiveData::SetFirstUpdateWeapon() { Store().SetInt("FirstUpdateWeapon", 1); }
bool ArchiveData::GetFirstTimeTicketsSpin() const { return IsOne("FirstTimeTicketsSpin", 0); }
void ArchiveData::SetFirstTimeTicketsSpin() { Store().SetInt("FirstTimeTicketsSpin", 1); }
bool ArchiveData::GetHasTicketsSpin() const { return IsOne("HasTicketsSpin", 0); }
void ArchiveData::SetHasTicketsSpin() { Store().SetInt("HasTicketsSpin", 1); }
bool ArchiveData::GetIsShowNoBullet() const { return IsOne("ShowNoBullet", 0); }
// Unlike the markers above, this one and the next two take a value and can be switched off again.
void ArchiveData::SetIsShowNoBullet(int value) { Store().SetInt("ShowNoBullet", value); }
bool ArchiveData::GetIsShowNoTime() const { return IsOne("ShowNoTime", 0); }
void ArchiveData::SetIsShowNoTime(int value) { Store().SetInt("ShowNoTime", value); }
bool ArchiveData::GetIsRateUsFiveStars() const { return IsOne("isRated", 0); }
void ArchiveData::SetIsRateUsFiveStars(int value) { Store().SetInt("isRated", value); }

// -1 stands for no day stored yet, here and for the movie draw below.
int ArchiveData::GetLastFreeLuckDrawDay() const { return Store().GetInt("FreeLuckDrawDay", -1); }
void ArchiveData::SetLastFreeLuckDrawDay(int value) { Store().SetInt("FreeLuckDrawDay", value); }
int ArchiveData::GetLastWatchMovieLuckDrawDay() const { return Store().GetInt("FreeWatchMovieLuckDrawDay", -1); }
// Writes the key that GetLastWatchMovieLuckDrawDay reads; the two belong together although their
// names differ.
void ArchiveData::SetLastWatchMovieDrawDay(int value) { Store().SetInt("FreeWatchMovieLuckDrawDay", value); }
// Reads as 3 until a value is stored. Nothing in this class lowers or renews the number, so its
// callers must do both.
int ArchiveData::GetLastWatchMovieTimes() const { return Store().GetInt("FreeWatchMovieTimes", 3); }
void ArchiveData::SetLastWatchMovieTimes(int value) { Store().SetInt("FreeWatchMovieTimes", value); }

// Access by free key, with the type picked by the default value. It reaches the same store as the
// named getters, so the key "PlayerMoney" gives the wallet. A default of type double, such as 0.5,
// fits the int and float overloads equally well and does not compile; write 0.5f.
std::string ArchiveData::GetLocalArchiveData(std::string_view key, std::string_view defaultValue) const
{
    return Store().GetString(key, defaultValue);
}
int ArchiveData::GetLocalArchiveData(std::string_view key, int defaultValue) const { return Store().GetInt(key, defaultValue); }
float ArchiveData::GetLocalArchiveData(std::string_view key, float defaultValue) const
{
    return Store().GetFloat(key, defaultValue);
}
// These write the value as it is: a wallet key set this way skips the limit at 0, the event and
// the data version.
void ArchiveData::SetLocalArchiveData(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void ArchiveData::SetLocalArchiveData(std::string_view key, int value) { Store().SetInt(key, value); }
void ArchiveData::SetLocalArchiveData(std::string_view key, float value) { Store().SetFloat(key, value); }

} // namespace game
