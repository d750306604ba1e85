#pragma once

#include "game/progression/WeaponItem.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Owns the weapon catalogue and what the player owns of it: the owned flags and upgrade stars,
// kept in the archive under "weapon" as one digit per record (0 not owned, else the stars).
// Weapon number n (the inventory's numbering; 0 is bare hands and has no record) is the record
// at position n - 1, whose id is n.
class WeaponManager {
public:
    static constexpr const char* CataloguePath = "DataConfig/WeaponItems.json";
    static constexpr const char* SaveKey = "weapon";

    // The authored catalogue; ids that do not follow the order and bonus tables of the wrong
    // length are reported and put right.
    static std::vector<WeaponItem> LoadCatalogue();

    // Takes the catalogue and loads the player's ownership and stars (InitWeapon). The first
    // manager made becomes Instance() until it is destroyed.
    explicit WeaponManager(std::vector<WeaponItem> catalogue);
    ~WeaponManager();
    WeaponManager(const WeaponManager&) = delete;
    WeaponManager& operator=(const WeaponManager&) = delete;

    static WeaponManager* Instance();

    std::vector<WeaponItem> weapons;
    // The weapon lent for a trial in this match; "" or "null" for none.
    std::string tryWeaponName;
    // Asked after every save made with upload (purchases, upgrades, rewards); the cloud save
    // installs it.
    std::function<void()> cloudUpload;

    const std::string& TryWeaponName() const { return tryWeaponName; }
    void SetTryWeaponName(std::string_view name) { tryWeaponName = name; }

    // Loads ownership and stars from the archive; the first two records are always owned. Writes
    // the archive only on a fresh installation, so a damaged text stays until the player changes
    // something.
    void InitWeapon();
    void Save2File(bool isUpload);
    std::string WeaponString() const;
    void InitWeaponSavedString();

    // The record of weapon number n, as the match's weapon statistics read it; nullptr for bare
    // hands and for numbers past the catalogue.
    const WeaponItem* GetWeaponByNumber(int weaponNumber) const;

    // Shop purchase of the record at `position`: a pack adds its grenades or health kits and may
    // be bought again; a weapon becomes owned with 1 star and the selected weapon. False, with
    // nothing charged or changed, for an owned weapon or when the gold does not cover the price.
    bool BuyWeapon(std::size_t position);
    // The next star for its RealUpdateCost(). False, with nothing charged, for a hidden record, a
    // pack, an unowned or fully upgraded weapon, or when the gold does not cover the cost.
    bool UpgradeWeapon(std::size_t position);
    // Video unlock: once the archive's reward videos reach the record's rewardTimes, the weapon is
    // granted. False when it is owned, not offered for videos or not yet earned.
    bool UnlockRewardWeapon(std::size_t position);
    // A weapon given as a reward: owned (keeping the stars it has), selected unless it is a pack,
    // saved and uploaded.
    void GrantWeapon(std::size_t position);

private:
    // Characters of a stored text beyond this catalogue's records, written back unchanged so a
    // longer catalogue's ownership survives a shorter one.
    std::string storedTail;
};

} // namespace game
