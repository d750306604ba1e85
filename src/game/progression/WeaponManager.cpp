/*
 * Loads the weapon catalogue, overlays the player's ownership and stars on it, and carries out
 * purchases, upgrades and rewards. LoadCatalogue repairs the authored records, the constructor
 * takes them over, and InitWeapon decodes the stored digits into them. Each operation that changes
 * a record checks its conditions first, then updates the record and the archive, and ends in
 * Save2File(true), which rewrites the whole text and asks for an upload. The order of the records
 * is part of the save format, since a digit belongs to a weapon only by its position.
 */
#include "game/progression/WeaponManager.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/archive/ArchiveData.h"
#include "game/progression/CatalogueLoader.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace game {

namespace {
// Returns a reference to the pointer itself, so the constructor and destructor can assign through
// it.
WeaponManager*& InstanceSlot()
{
    static WeaponManager* instance = nullptr;
    return instance;
}

int AddClamped(int value, int amount)
{
    // The sum is made in 64 bits, because the int sum could overflow before the clamp saw it:
    // INT_MAX - 3 plus 10 gives INT_MAX.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{value} + amount, 0, INT_MAX));
}
} // namespace

std::vector<WeaponItem> WeaponManager::LoadCatalogue()
{
    std::vector<WeaponItem> records = CatalogueLoader<WeaponItem>::Load(CataloguePath);
    // A default-constructed record supplies both the expected table lengths and the replacement
    // values, so changing the initialisers in WeaponItem changes this check too.
    const WeaponItem defaults;
    for (std::size_t i = 0; i < records.size(); ++i) {
        WeaponItem& record = records[i];
        const int number = static_cast<int>(i) + 1;
        if (record.id != number) {
            engine::Log::Error("{}: record {} ({}) has id {}, but its place makes it weapon {}; {} is used",
                               CataloguePath, i, record.displayName, record.id, number, number);
            // Lookup by number and the saved digits both go by position, so the id has to agree
            // with it; the third record must be weapon 3.
            record.id = number;
        }
        if (record.updateAddPro.size() != defaults.updateAddPro.size()) {
            engine::Log::Error("{}: record {} ({}) has {} updateAddPro values instead of 3; the defaults are used",
                               CataloguePath, i, record.displayName, record.updateAddPro.size());
            record.updateAddPro = defaults.updateAddPro;
        }
        if (record.updateAddCost.size() != defaults.updateAddCost.size()) {
            engine::Log::Error("{}: record {} ({}) has {} updateAddCost values instead of 3; the defaults are used",
                               CataloguePath, i, record.displayName, record.updateAddCost.size());
            record.updateAddCost = defaults.updateAddCost;
        }
        // This runs after the length repair, so it checks the table that will really be used. A
        // negative cost would pass the gold check in UpgradeWeapon for any balance of 0 or more.
        for (int& cost : record.updateAddCost) {
            if (cost >= 0) continue;
            engine::Log::Error("{}: record {} ({}) has the upgrade cost {}; 0 is used", CataloguePath, i,
                               record.displayName, cost);
            cost = 0;
        }
        if (record.price < 0) {
            engine::Log::Error("{}: record {} ({}) has the price {}; 0 is used", CataloguePath, i, record.displayName,
                               record.price);
            record.price = 0;
        }
        if (record.grenadeBeSoldNum_Money < 0) {
            engine::Log::Error("{}: record {} ({}) has grenadeBeSoldNum_Money {}; 0 is used", CataloguePath, i,
                               record.displayName, record.grenadeBeSoldNum_Money);
            record.grenadeBeSoldNum_Money = 0;
        }
        record.stars = std::clamp(record.stars, 0, WeaponItem::MaxStars);
    }
    return records;
}

WeaponManager::WeaponManager(std::vector<WeaponItem> catalogue) : weapons(std::move(catalogue))
{
    // A later manager leaves the slot alone while the first one lives, and the destructor clears
    // it only for the manager that holds it.
    if (!InstanceSlot()) InstanceSlot() = this;
    InitWeapon();
}

WeaponManager::~WeaponManager()
{
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

WeaponManager* WeaponManager::Instance() { return InstanceSlot(); }

void WeaponManager::InitWeapon()
{
    const std::string text = engine::KeyValueStore::Shared().GetString(SaveKey, "");
    // InitWeapon can be called again, so a tail from an earlier load must not be carried into the
    // next save.
    storedTail.clear();
    if (text.empty()) {
        InitWeaponSavedString();
        // Saved without upload, and before the first two records are granted below, so a fresh
        // text is all zeros.
        Save2File(false);
    } else {
        bool damaged = false;
        for (std::size_t i = 0; i < weapons.size(); ++i) {
            WeaponItem& record = weapons[i];
            // A text shorter than the catalogue leaves the added records unowned. With four
            // records, "130" reads as 1 star, 3 stars, not owned, not owned.
            const char digit = i < text.size() ? text[i] : '0';
            if (digit >= '0' && digit <= '9') {
                // A digit above the highest star count is taken as fully upgraded.
                record.stars = std::min(digit - '0', WeaponItem::MaxStars);
                damaged = damaged || digit - '0' > WeaponItem::MaxStars;
            } else {
                record.stars = 0;
                damaged = true;
            }
            record.owned = record.stars != 0;
        }
        // With three records, "14032" leaves "32" here, and WeaponString puts it back after the
        // three digits.
        if (text.size() > weapons.size()) storedTail = text.substr(weapons.size());
        if (damaged)
            engine::Log::Error("The stored {} text '{}' holds characters that are not star counts 0 to 4; they are "
                               "read as not owned, or as 4 stars for larger digits",
                               SaveKey, text);
    }
    // Repeated on each load, since the stored digits of these two may be 0. A record that is
    // already owned keeps its stars, and the bound copes with a catalogue of fewer than two.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, weapons.size()); ++i) {
        if (weapons[i].owned) continue;
        weapons[i].owned = true;
        weapons[i].stars = 1;
    }
}

void WeaponManager::Save2File(bool isUpload)
{
    engine::KeyValueStore::Shared().SetString(SaveKey, WeaponString());
    if (isUpload && cloudUpload) cloudUpload();
}

std::string WeaponManager::WeaponString() const
{
    std::string text;
    text.reserve(weapons.size() + storedTail.size());
    // The clamp keeps each record to a single character; a second digit would shift all the
    // records after it.
    for (const WeaponItem& record : weapons)
        text += record.owned ? static_cast<char>('0' + std::clamp(record.stars, 0, WeaponItem::MaxStars)) : '0';
    return text + storedTail;
}

void WeaponManager::InitWeaponSavedString()
{
    for (WeaponItem& record : weapons) {
        record.owned = false;
        record.stars = 0;
    }
}

const WeaponItem* WeaponManager::GetWeaponByNumber(int weaponNumber) const
{
    if (weaponNumber < 1 || static_cast<std::size_t>(weaponNumber) > weapons.size()) return nullptr;
    return &weapons[static_cast<std::size_t>(weaponNumber) - 1];
}

bool WeaponManager::BuyWeapon(std::size_t position)
{
    if (position >= weapons.size()) return false;
    WeaponItem& record = weapons[position];
    // An owned pack passes, because buying it again adds more supplies.
    if (record.owned && !record.IsPack()) return false;
    auto& archive = ArchiveData::GetInstance();
    // The last refusal, placed before the first change, so a failed purchase leaves both the
    // archive and the record untouched.
    if (archive.GetPlayerMoney() < record.price) return false;
    if (record.isGrenade)
        archive.SetGrenadeNum(AddClamped(archive.GetGrenadeNum(), record.grenadeBeSoldNum_Money));
    else if (record.isHealth)
        archive.SetHealthNum(AddClamped(archive.GetHealthNum(), record.grenadeBeSoldNum_Money));
    else
        archive.SetFirstWeaponIndex(record.id);
    record.owned = true;
    // Raises 0 stars to 1, since a stored 0 would read back as not owned; a pack bought again
    // keeps its count.
    record.stars = std::max(record.stars, 1);
    archive.UseMoney(record.price);
    Save2File(true);
    return true;
}

bool WeaponManager::UpgradeWeapon(std::size_t position)
{
    if (position >= weapons.size()) return false;
    WeaponItem& record = weapons[position];
    // Stars do nothing for a pack, so a pack is never charged for one.
    if (record.shopType == WeaponItem::HiddenShopType || record.IsPack() || !record.owned ||
        record.stars >= WeaponItem::MaxStars)
        return false;
    auto& archive = ArchiveData::GetInstance();
    // Read before the star is added, because the price depends on the current count: going from 1
    // to 2 stars costs updateAddCost[0].
    const int cost = record.RealUpdateCost();
    if (archive.GetPlayerMoney() < cost) return false;
    archive.SetFirstUpdateWeapon();
    archive.UseMoney(cost);
    record.stars += 1;
    Save2File(true);
    return true;
}

bool WeaponManager::UnlockRewardWeapon(std::size_t position)
{
    if (position >= weapons.size()) return false;
    const WeaponItem& record = weapons[position];
    // A rewardTimes of 0 or less means no video offer; without this test, any video count would
    // satisfy the comparison below.
    if (record.owned || record.rewardTimes <= 0) return false;
    if (ArchiveData::GetInstance().GetRewardTimes() < record.rewardTimes) return false;
    GrantWeapon(position);
    return true;
}

void WeaponManager::GrantWeapon(std::size_t position)
{
    if (position >= weapons.size()) return;
    WeaponItem& record = weapons[position];
    record.owned = true;
    record.stars = std::max(record.stars, 1);
    // Packs are left out, so receiving supplies does not change the selected weapon.
    if (!record.IsPack()) ArchiveData::GetInstance().SetFirstWeaponIndex(record.id);
    Save2File(true);
}

} // namespace game
