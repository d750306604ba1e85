/*
 * Runs the touch controls of a match: the grenade and health buttons with their counts, the crouch
 * picture and the look pad. Awake attaches the click handlers; Start records the pad's placement,
 * looks up the player's parts and starts the routine that rereads the counts. Update then derives
 * the pad layout and crouch picture from the current weapon, zoom and walker. The button handlers
 * repeat the lookup, because a part missing at Start may exist by the time of the click.
 */
#include "game/hud/ChangeControlMotion.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/archive/ArchiveData.h"
#include "game/events/EventTriggerListener.h"
#include "game/hud/SimpleHUD.h"
#include "game/hud/TouchPad.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/InputControl.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

#include <string>

namespace game {

namespace {

// A count of zero or less shows as nothing.
std::string CountText(int count)
{
    return count > 0 ? std::to_string(count) : std::string();
}

} // namespace

void ChangeControlMotion::Awake()
{
    Instance = this;
    EventTriggerListener::OnClickAddListener(
        grendaBtn.get(), [this] { selectGrende(); }, true);
    EventTriggerListener::OnClickAddListener(
        healthBtn.get(), [this] { SelectHealth(); }, true);
}

void ChangeControlMotion::Start()
{
    // The normal placement has to be recorded before SetScopeLayout first stretches the pad,
    // because leaving the scope restores exactly these four values.
    if (rotatePad)
        padPlace_ = {rotatePad->anchorMin, rotatePad->anchorMax, rotatePad->sizeDelta, rotatePad->anchoredPosition};
    FindPlayer();
    StartRoutine("RefreshCounts", RefreshCountsRegularly());
}

void ChangeControlMotion::OnDestroy()
{
    if (Instance == this) Instance = nullptr;
}

// Searches only for the parts still missing, so repeated calls are cheap once all are found. A
// part that is not found stays empty, and callers test for it.
void ChangeControlMotion::FindPlayer()
{
    if (!player_) player_ = engine::GameObject::FindObjectOfType<FPSPlayer>();
    if (!walker_) walker_ = engine::GameObject::FindObjectOfType<FPSRigidBodyWalker>();
    if (!input_) input_ = engine::GameObject::FindObjectOfType<InputControl>();
    if (!weapons_) weapons_ = engine::GameObject::FindObjectOfType<PlayerWeapons>();
}

engine::Routine ChangeControlMotion::RefreshCountsRegularly()
{
    // After the first wait the loop has no end of its own. A change in the archive can take up to
    // one interval to show, unless RefreshCounts is called directly.
    co_await engine::Wait(kFirstCountRefresh);
    while (true) {
        RefreshCounts();
        co_await engine::Wait(kCountRefreshInterval);
    }
}

void ChangeControlMotion::RefreshCounts()
{
    const ArchiveData& archive = ArchiveData::GetInstance();
    // Grenades come from two sources, the archive and those picked up: 2 stored and 1 picked up
    // show as 3. Health kits come from the archive alone.
    grendaNum = archive.GetGrenadeNum() + pickGrendaNum;
    healthNum = archive.GetHealthNum();
    if (grendaText) grendaText->text = CountText(grendaNum);
    if (healthText) healthText->text = CountText(healthNum);
}

void ChangeControlMotion::Update()
{
    // Without a player the layout and the crouch picture stay as they were.
    if (!player_) return;
    const WeaponBehavior* weapon = weapons_ ? weapons_->CurrentWeaponBehaviorComponent.get() : nullptr;
    // Zooming alone is not enough: the scope layout also needs a weapon that forbids moving while
    // zoomed. With no current weapon the normal layout returns.
    SetScopeLayout(weapon && weapon->cantMoveOnZoom && player_->zoomed);
    if (crouchImg && walker_) crouchImg->sprite = walker_->crouched ? crouchOn : crouchOff;
}

void ChangeControlMotion::SetScopeLayout(bool scope)
{
    // Update asks on each call, but the pad and the two objects are touched only when the answer
    // changes.
    if (scope == scopeLayout_) return;
    scopeLayout_ = scope;
    if (rotatePad) {
        // The whole screen at any aspect ratio: stretched anchors, no margin.
        rotatePad->anchorMin = scope ? engine::Vector2(0.0f, 0.0f) : padPlace_.anchorMin;
        rotatePad->anchorMax = scope ? engine::Vector2(1.0f, 1.0f) : padPlace_.anchorMax;
        rotatePad->sizeDelta = scope ? engine::Vector2(0.0f, 0.0f) : padPlace_.sizeDelta;
        rotatePad->anchoredPosition = scope ? engine::Vector2(0.0f, 0.0f) : padPlace_.anchoredPosition;
    }
    // Exactly one of the two is active: the move control outside the scope, the aim picture inside
    // it.
    if (moveControl) moveControl->SetActive(!scope);
    if (sniperAimPic) sniperAimPic->SetActive(scope);
}

void ChangeControlMotion::selectGrende()
{
    FindPlayer();
    if (!weapons_ || !input_) return;
    // With the frag grenade already in hand, the click changes nothing.
    if (const WeaponBehavior* held = weapons_->CurrentWeaponBehaviorComponent.get();
        held && held->gameObject().name() == "Frag Grenade")
        return;
    // Both flags are cleared before the count is checked, so with no grenades left the hold ends
    // up off; otherwise the line below turns it on again.
    if (weapons_->pullGrenadeState) {
        weapons_->pullGrenadeState = false;
        input_->grenadeHold = false;
    }
    // One grenade from either source is enough, for example 0 stored and 1 picked up.
    if (ArchiveData::GetInstance().GetGrenadeNum() + pickGrendaNum >= 1) input_->grenadeHold = true;
}

void ChangeControlMotion::SelectHealth()
{
    FindPlayer();
    ArchiveData& archive = ArchiveData::GetInstance();
    const int kits = archive.GetHealthNum();
    // Both conditions are checked before anything changes, so no kit is spent when there is no
    // player to heal.
    if (kits < 1 || !player_) return;
    player_->HealPlayer(kHealAmount, false);
    if (SimpleHUD* hud = SimpleHUD::Instance()) hud->ShowAddHpEffect();
    archive.SetHealthNum(kits - 1);
    // Shows the new count at once instead of at the routine's next turn; using the last kit takes
    // the count from 1 to 0 and blanks the text.
    RefreshCounts();
}

// Null when there is no pad or it carries no TouchPad, so callers test the result.
TouchPad* ChangeControlMotion::LookPad() const
{
    return rotatePad ? rotatePad->gameObject().GetComponent<TouchPad>() : nullptr;
}

void ChangeControlMotion::TouchPadSwipe(bool value)
{
    if (TouchPad* pad = LookPad()) pad->swipeIn = value;
    // The fire image stops being a raycast target while swipeIn is on and becomes one again when
    // it goes off; TouchPadSwipeOut leaves the image alone.
    if (fireBtnImage) fireBtnImage->raycastTarget = !value;
}

void ChangeControlMotion::TouchPadSwipeOut(bool value)
{
    if (TouchPad* pad = LookPad()) pad->swipeOut = value;
}

void ChangeControlMotion::ResetCrouch()
{
    FindPlayer();
    // Only the walker's state changes here; the crouch picture follows at the next Update.
    if (walker_) walker_->crouched = false;
}

void ChangeControlMotion::Describe(engine::FieldList<ChangeControlMotion> fields)
{
    // grendaNum and healthNum are left out because RefreshCounts recomputes them, whereas
    // pickGrendaNum is an input to that sum.
    fields.Field("rotatePad", &ChangeControlMotion::rotatePad)
        .Field("moveControl", &ChangeControlMotion::moveControl)
        .Field("sniperAimPic", &ChangeControlMotion::sniperAimPic)
        .Field("grendaText", &ChangeControlMotion::grendaText)
        .Field("healthText", &ChangeControlMotion::healthText)
        .Field("grendaBtn", &ChangeControlMotion::grendaBtn)
        .Field("healthBtn", &ChangeControlMotion::healthBtn)
        .Field("crouchImg", &ChangeControlMotion::crouchImg)
        .Field("fireBtnImage", &ChangeControlMotion::fireBtnImage)
        .Field("crouchOn", &ChangeControlMotion::crouchOn)
        .Field("crouchOff", &ChangeControlMotion::crouchOff)
        .Field("pickGrendaNum", &ChangeControlMotion::pickGrendaNum);
}

} // namespace game
