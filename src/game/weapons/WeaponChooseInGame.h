#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class PlayerWeapons;
class WeaponChooseItemInGame;

// The panel that lists the catalogue during a match, owned weapons in one list and the rest in
// another; choosing an owned weapon switches to it and makes it the weapon the next match starts
// with.
class WeaponChooseInGame : public engine::Behaviour {
public:
    // Re-read ownership before switching, for a weapon bought or lent while the panel was open.
    bool refreshOwnership = true;
    engine::Ref<PlayerWeapons> playerWeapons;
    engine::Ref<engine::Transform> ownedList;
    engine::Ref<engine::Transform> notOwnedList;
    // An inactive item carrying WeaponChooseItemInGame; the lists hold copies of it.
    engine::Ref<engine::GameObject> itemTemplate;

    void Start() override;
    // The weapon of catalogue id `id` was tapped. Weapons the player does not own change nothing.
    void ChooseWeapon(int id);
    // Sorts every catalogue weapon into the owned or the not-owned list, as the match stands now.
    void UpdateWeaponListInfos();
    const std::vector<engine::Ref<WeaponChooseItemInGame>>& Items() const { return items_; }

    static void Describe(engine::FieldList<WeaponChooseInGame> fields);

private:
    PlayerWeapons* Inventory();
    WeaponChooseItemInGame* ItemFor(int id);

    std::vector<engine::Ref<WeaponChooseItemInGame>> items_;
};

} // namespace game
