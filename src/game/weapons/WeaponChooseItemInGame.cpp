/*
 * Shows one weapon's name and lock, and passes taps on its button to the chooser given in the
 * latest SetInfo call.
 */
#include "game/weapons/WeaponChooseItemInGame.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/events/EventTriggerListener.h"
#include "game/progression/WeaponItem.h"
#include "game/weapons/WeaponChooseInGame.h"

namespace game {

void WeaponChooseItemInGame::SetInfo(const WeaponItem& entry, bool isOwned, WeaponChooseInGame& chooser)
{
    id = entry.id;
    owned = isOwned;
    chooser_ = &chooser;
    if (nameText) nameText->text = entry.displayName;
    if (lockMark) lockMark->SetActive(!owned);
    // Without a button the name and lock are still updated, and listening_ stays false, so a
    // button assigned later gets its listener on the next call.
    if (!button) return;
    button->interactable = owned;
    // Items are refreshed every time the panel opens; one listener serves them all.
    if (listening_) return;
    listening_ = true;
    // The listener reads id, owned and chooser_ at tap time, so a reused item acts on its newest
    // data.
    EventTriggerListener::OnClickAddListener(
        button.get(),
        [self = engine::Ref<WeaponChooseItemInGame>(this)] {
            if (self && self->owned && self->chooser_) self->chooser_->ChooseWeapon(self->id);
        },
        true);
}

void WeaponChooseItemInGame::Describe(engine::FieldList<WeaponChooseItemInGame> fields)
{
    fields.Field("nameText", &WeaponChooseItemInGame::nameText)
        .Field("button", &WeaponChooseItemInGame::button)
        .Field("lockMark", &WeaponChooseItemInGame::lockMark);
}

} // namespace game
