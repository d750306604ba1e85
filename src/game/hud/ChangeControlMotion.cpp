#include "game/hud/ChangeControlMotion.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "game/archive/ArchiveData.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/InputControl.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

namespace game {

void ChangeControlMotion::Awake()
{
    Instance = this;
}

void ChangeControlMotion::OnDestroy()
{
    if (Instance == this) Instance = nullptr;
}

void ChangeControlMotion::selectGrende()
{
    auto* inventory = engine::GameObject::FindObjectOfType<PlayerWeapons>();
    auto* input = engine::GameObject::FindObjectOfType<InputControl>();
    if (!inventory || !input) return;
    if (const WeaponBehavior* held = inventory->CurrentWeaponBehaviorComponent.get();
        held && held->gameObject().name() == "Frag Grenade")
        return;
    if (inventory->pullGrenadeState) {
        inventory->pullGrenadeState = false;
        input->grenadeHold = false;
    }
    if (ArchiveData::GetInstance().GetGrenadeNum() + pickGrendaNum >= 1) input->grenadeHold = true;
}

void ChangeControlMotion::ResetCrouch()
{
    if (auto* walker = engine::GameObject::FindObjectOfType<FPSRigidBodyWalker>()) walker->crouched = false;
}

void ChangeControlMotion::Describe(engine::FieldList<ChangeControlMotion> fields)
{
    fields.Field("pickGrendaNum", &ChangeControlMotion::pickGrendaNum);
}

} // namespace game
