/*
 * Fills the in-match weapon panel from the catalogue and carries out a tap on one of its entries.
 * A refresh skips weapons missing from the player's weapon order, finds or copies an item for each
 * of the others, places it in a list and hands it its data. A tap comes back through ChooseWeapon,
 * which starts the switch, records the id in the archive and hides the panel. Both paths share one
 * inventory reference.
 */
#include "game/weapons/WeaponChooseInGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"
#include "game/archive/ArchiveData.h"
#include "game/player/InputControl.h"
#include "game/progression/WeaponManager.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"
#include "game/weapons/WeaponChooseItemInGame.h"

namespace game {

void WeaponChooseInGame::Start() { Inventory(); }

PlayerWeapons* WeaponChooseInGame::Inventory()
{
    // The lookup repeats while the reference is empty, so callers work even before Start has run.
    if (!playerWeapons) playerWeapons = engine::GameObject::FindObjectOfType<PlayerWeapons>(true);
    return playerWeapons.get();
}

void WeaponChooseInGame::ChooseWeapon(int id)
{
    PlayerWeapons* inventory = Inventory();
    if (!inventory) return;
    if (refreshOwnership) inventory->RefreshWeaponOwn(0);
    const WeaponBehavior* weapon = inventory->WeaponAt(id);
    if (!weapon) {
        engine::Log::Error("WeaponChooseInGame '{}': weapon id {} is not in the player's weapon order",
                           gameObject().name(), id);
        return;
    }
    if (!weapon->haveWeapon) return;
    // Both grenade flags are cleared before the switch begins, so StartSelectWeapon does not run
    // with a throw still held.
    inventory->pullGrenadeState = false;
    if (auto* input = engine::GameObject::FindObjectOfType<InputControl>()) input->grenadeHold = false;
    inventory->StartSelectWeapon(id);
    ArchiveData::GetInstance().SetFirstWeaponIndex(id);
    gameObject().SetActive(false);
}

WeaponChooseItemInGame* WeaponChooseInGame::ItemFor(int id)
{
    // Items are kept across refreshes, so the template is copied only for an id that has no live
    // item yet.
    for (const engine::Ref<WeaponChooseItemInGame>& item : items_)
        if (item && item->id == id) return item.get();
    if (!itemTemplate) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*itemTemplate);
    auto* item = copy->GetComponent<WeaponChooseItemInGame>();
    if (!item) {
        engine::Log::Error("WeaponChooseInGame '{}': itemTemplate '{}' carries no WeaponChooseItemInGame",
                           gameObject().name(), itemTemplate->name());
        engine::Object::Destroy(copy);
        // With the template dropped, later calls stop at the null check above, and the error is
        // logged once instead of for every weapon.
        itemTemplate = nullptr;
        return nullptr;
    }
    item->id = id;
    items_.emplace_back(item);
    return item;
}

void WeaponChooseInGame::UpdateWeaponListInfos()
{
    const WeaponManager* catalogue = WeaponManager::Instance();
    PlayerWeapons* inventory = Inventory();
    if (!catalogue || !inventory) return;
    if (refreshOwnership) inventory->RefreshWeaponOwn(0);
    for (const WeaponItem& entry : catalogue->weapons) {
        // Grenades are thrown with their own button and health kits used with theirs; neither is held.
        if (entry.isGrenade || entry.isHealth) continue;
        const WeaponBehavior* weapon = inventory->WeaponAt(entry.id);
        if (!weapon) continue;
        WeaponChooseItemInGame* item = ItemFor(entry.id);
        if (!item) return;
        // A weapon the player has but cannot cycle to counts as not owned here: haveWeapon true
        // with cycleSelect false gives a locked item in notOwnedList.
        const bool owned = weapon->haveWeapon && weapon->cycleSelect;
        engine::Transform* list = (owned ? ownedList : notOwnedList).get();
        item->transform().SetParent(list ? list : &transform(), false);
        item->gameObject().SetActive(true);
        item->SetInfo(entry, owned, *this);
    }
}

void WeaponChooseInGame::Describe(engine::FieldList<WeaponChooseInGame> fields)
{
    fields.Field("refreshOwnership", &WeaponChooseInGame::refreshOwnership)
        .Field("playerWeapons", &WeaponChooseInGame::playerWeapons)
        .Field("ownedList", &WeaponChooseInGame::ownedList)
        .Field("notOwnedList", &WeaponChooseInGame::notOwnedList)
        .Field("itemTemplate", &WeaponChooseInGame::itemTemplate);
}

} // namespace game
