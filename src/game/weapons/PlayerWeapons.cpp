/*
 * Runs the player's weapons from the start of the level until death. Start builds the lists,
 * settles ownership and begins the first selection; from then on Update refreshes its timers and
 * turns death, grenade and selection input into switches and drops. Each change of weapon goes
 * through StartSelectWeapon, whose routine checks the request, lowers the view, swaps the active
 * objects and raises the new one. Two lists must not be confused: weaponOrder is indexed by weapon
 * number, while weaponBehaviors_ is matched against catalogue ids.
 */
#include "game/weapons/PlayerWeapons.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/archive/ArchiveData.h"
#include "game/effects/TransformUpdates.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/InputControl.h"
#include "game/player/Ironsights.h"
#include "game/progression/WeaponManager.h"
#include "game/weapons/WeaponBehavior.h"

#include <algorithm>

namespace game {

namespace {

// Switch sounds and camera moves wait until the level has settled, so the first selection is silent.
constexpr float kSwitchSoundDelay = 1.0f;
// SelectionInputAllowed uses the same limit, so a switch asked for by input comes late enough to
// get the full lowering and raising.
constexpr float kSwitchMoveDelay = 2.0f;
constexpr float kDropCopyLifetime = 1.0f;
constexpr float kDropSpin = 7.0f;
// The archive stores this word when no trial is set, so it is compared as text and written back as
// text.
constexpr const char* kNoTrial = "null";
constexpr const char* kZoomTag = "Zoom";
// How far the aiming component lowers the view model while a switch runs; upright weapons go
// further so that they leave the screen.
constexpr float kSwitchMoveLow = -0.4f;
constexpr float kSwitchMoveUpright = -1.2f;

// The weapon's lamp comes up dark; its own start switches it on again when it was on.
void SwitchOffLightParts(WeaponBehavior& weapon)
{
    if (engine::Light* light = weapon.spot.get()) light->SetEnabled(false);
    if (engine::Light* light = weapon.point.get()) light->SetEnabled(false);
    if (engine::MeshRenderer* cone = weapon.lightConeMesh.get()) cone->SetEnabled(false);
}

// Accepts a null animator, so lookups can be passed in directly, and skips one that has no
// controller to receive the trigger.
void Trigger(engine::Animator* animator, const char* name)
{
    if (animator && animator->controller()) animator->SetTrigger(name);
}

// An empty slot and an object without a weapon both give nullptr, so callers need only one test.
WeaponBehavior* BehaviourOf(const engine::Ref<engine::GameObject>& object)
{
    engine::GameObject* go = object.get();
    return go ? go->GetComponentInChildren<WeaponBehavior>(true) : nullptr;
}

} // namespace

// The order of steps matters. The player must be found before the audio source can be added to it,
// numbers must be given before grenadeWeapon copies one, and ownership must be known before the
// first selection, which refuses weapons that are not owned. The count comes last because it reads
// the flags just set on the backup weapon.
void PlayerWeapons::Start()
{
    TakeReferences();
    weaponBehaviors_.clear();
    for (WeaponBehavior* behaviour : gameObject().GetComponentsInChildren<WeaponBehavior>(true))
        weaponBehaviors_.emplace_back(behaviour);
    if (!aSource && player_) {
        aSource = player_->gameObject().AddComponent<engine::AudioSource>();
        // A blend of zero makes the switch sound play flat, without position or distance.
        aSource->spatialBlend = 0.0f;
        aSource->playOnAwake = false;
    }
    // A root without an order only holds the state its single weapon reads.
    if (weaponOrder.empty()) return;
    NumberWeapons();
    currentGrenade = 0;
    GrenadeWeaponBehaviorComponent = nullptr;
    grenadeWeapon = -1;
    if (!grenadeOrder.empty()) {
        if (WeaponBehavior* grenade = BehaviourOf(grenadeOrder[0])) {
            GrenadeWeaponBehaviorComponent = grenade;
            grenadeWeapon = grenade->weaponNumber;
        } else {
            engine::Log::Error("PlayerWeapons '{}': grenadeOrder[0] holds no weapon", gameObject().name());
        }
    }
    RefreshWeaponOwn(0);
    SelectFirstWeapon();
    if (WeaponBehavior* backup = WeaponAt(backupWeapon)) {
        backup->droppable = false;
        backup->addsToTotalWeaps = false;
    } else {
        engine::Log::Error("PlayerWeapons '{}': backupWeapon {} is not in the weapon order", gameObject().name(),
                           backupWeapon);
    }
    UpdateTotalWeapons();
}

void PlayerWeapons::TakeReferences()
{
    player_ = engine::GameObject::FindObjectOfType<FPSPlayer>();
    input_ = engine::GameObject::FindObjectOfType<InputControl>();
    walker_ = engine::GameObject::FindObjectOfType<FPSRigidBodyWalker>();
    ironsights_ = engine::GameObject::FindObjectOfType<Ironsights>();
}

// A slot without a weapon is reported but keeps its place, so the numbers of the weapons after it
// still equal their index in weaponOrder.
void PlayerWeapons::NumberWeapons()
{
    for (std::size_t i = 0; i < weaponOrder.size(); ++i) {
        if (WeaponBehavior* weapon = BehaviourOf(weaponOrder[i]))
            weapon->weaponNumber = static_cast<int>(i);
        else
            engine::Log::Error("PlayerWeapons '{}': weaponOrder[{}] holds no weapon", gameObject().name(), i);
    }
}

WeaponBehavior* PlayerWeapons::WeaponAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return nullptr;
    return BehaviourOf(weaponOrder[static_cast<std::size_t>(index)]);
}

// Copies ownership and ammunition from the catalogue to the weapons. The behaviour at place i
// takes the entry whose id is index + i, so with index 0 place 2 takes id 2. Without a catalogue
// it returns before reservesApplied_ is set, which leaves the reserves for a later call to apply.
void PlayerWeapons::RefreshWeaponOwn(int index)
{
    WeaponManager* catalogue = WeaponManager::Instance();
    if (!catalogue) return;
    const int grenades = ArchiveData::GetInstance().GetGrenadeNum();
    for (std::size_t i = 0; i < weaponBehaviors_.size(); ++i) {
        WeaponBehavior* weapon = weaponBehaviors_[i].get();
        if (!weapon) continue;
        for (const WeaponItem& entry : catalogue->weapons) {
            if (entry.id != index + static_cast<int>(i)) continue;
            if (entry.isGrenade) {
                // Unlike the other reserves, the grenade count is read from the archive at each
                // refresh, and a negative count becomes zero ammunition.
                weapon->haveWeapon = grenades > 0;
                weapon->ammo = std::max(grenades, 0);
            } else {
                // Ownership is only ever added here. A trial weapon has haveWeapon set without
                // being owned in the catalogue, and a plain assignment would take it away again.
                weapon->haveWeapon = weapon->haveWeapon || entry.owned;
                if (!reservesApplied_) weapon->ammo = entry.bulletNum;
            }
        }
    }
    reservesApplied_ = true;
}

// Works on the live weapon and leaves the archive's count alone. A negative num lowers the
// ammunition but does not touch haveWeapon.
void PlayerWeapons::AddGrendaNum(int num)
{
    if (kGrenadePosition >= static_cast<int>(weaponBehaviors_.size())) {
        engine::Log::Error("PlayerWeapons '{}': no grenade weapon at place {} of the weapons", gameObject().name(),
                           kGrenadePosition);
        return;
    }
    WeaponBehavior* grenade = weaponBehaviors_[kGrenadePosition].get();
    if (!grenade) return;
    grenade->ammo += num;
    if (num > 0) grenade->haveWeapon = true;
}

void PlayerWeapons::UpdateTotalWeapons()
{
    totalWeapons = 0;
    // Starts at 1 because bare hands are not a weapon to count.
    for (int i = 1; i < static_cast<int>(weaponOrder.size()); ++i) {
        const WeaponBehavior* weapon = WeaponAt(i);
        if (weapon && weapon->haveWeapon && weapon->addsToTotalWeaps) ++totalWeapons;
    }
}

// The lowest owned number wins; 0, bare hands, means that nothing else is owned.
int PlayerWeapons::FirstOwnedWeapon() const
{
    for (int i = 1; i < static_cast<int>(weaponOrder.size()); ++i) {
        const WeaponBehavior* weapon = WeaponAt(i);
        if (weapon && weapon->haveWeapon) return i;
    }
    return 0;
}

void PlayerWeapons::SelectFirstWeapon()
{
    ArchiveData& archive = ArchiveData::GetInstance();
    firstWeapon = archive.GetFirstWeaponIndex();
    const std::string trial = archive.GetPlayerTryWeaponName();
    if (trial != kNoTrial) {
        // A trial that matched nothing must not leave the match without a weapon.
        if (CheckIsHasTryWeapon(trial)) return;
    }
    if (!WeaponAt(firstWeapon)) {
        const int fallback = FirstOwnedWeapon();
        engine::Log::Error("PlayerWeapons '{}': stored first weapon {} is not in the weapon order; using {}",
                           gameObject().name(), firstWeapon, fallback);
        firstWeapon = fallback;
    }
    const WeaponBehavior* first = WeaponAt(firstWeapon);
    // A first weapon that exists but is not owned gives way to number 1. SelectWeapon still
    // applies its own checks to that choice.
    StartSelectWeapon(first && first->haveWeapon ? firstWeapon : 1);
    if (WeaponManager* catalogue = WeaponManager::Instance()) catalogue->tryWeaponName = trial;
}

// Lends the named weapon for this match and starts its selection. The stored trial is cleared on
// each path through the method, whether or not a weapon matched. The search goes on after a match,
// so a second entry with the same display name would start another switch.
bool PlayerWeapons::CheckIsHasTryWeapon(const std::string& name)
{
    bool found = false;
    WeaponManager* catalogue = WeaponManager::Instance();
    if (catalogue) {
        catalogue->tryWeaponName = name;
        for (const WeaponItem& entry : catalogue->weapons) {
            if (entry.displayName != name) continue;
            if (entry.id < 0 || entry.id >= static_cast<int>(weaponBehaviors_.size()) || !weaponBehaviors_[entry.id]) {
                engine::Log::Error("PlayerWeapons '{}': trial weapon '{}' has id {} outside the weapons",
                                   gameObject().name(), name, entry.id);
                continue;
            }
            WeaponBehavior* weapon = weaponBehaviors_[static_cast<std::size_t>(entry.id)].get();
            // Must come before the refresh, which keeps ownership that is already set, and before
            // the selection, which would refuse the weapon without it.
            weapon->haveWeapon = true;
            RefreshWeaponOwn(0);
            // The catalogue id found the behaviour, but switching needs the place in weaponOrder,
            // hence weaponNumber.
            StartSelectWeapon(weapon->weaponNumber);
            found = true;
        }
    }
    // A trial lasts one match.
    ArchiveData::GetInstance().SetPlayerTryWeaponName(kNoTrial);
    return found;
}

// Bare hands pass without being owned, so there is something to fall back on. A weapon with
// cycleSelect off can be reached only as an off-hand throw. While pullGrenadeState is set each
// request is refused, so code that ends a throw has to clear it first.
bool PlayerWeapons::CanSelect(int index, bool isOffhandThrow) const
{
    const WeaponBehavior* target = WeaponAt(index);
    if (!target) return false;
    if (!target->haveWeapon && index != 0) return false;
    if (!target->cycleSelect && !isOffhandThrow) return false;
    if (walker_ && walker_->hideWeapon) return false;
    return !pullGrenadeState;
}

void PlayerWeapons::ShowZoomPicture(bool show)
{
    // Looked up once: the picture is hidden for weapons that do not zoom, and a hidden object
    // cannot be found by its tag.
    if (!zoomPicLookedUp_) {
        // Set even if the search finds nothing, so a scene without the picture is not searched
        // again at each switch.
        zoomPicLookedUp_ = true;
        if (!zoomPic) zoomPic = engine::GameObject::FindWithTag(kZoomTag);
    }
    if (zoomPic) zoomPic->SetActive(show);
}

engine::Animator* PlayerWeapons::WeaponAnimator(int index) const
{
    if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return nullptr;
    engine::GameObject* object = weaponOrder[static_cast<std::size_t>(index)].get();
    return object ? object->GetComponent<engine::Animator>() : nullptr;
}

engine::Animator* PlayerWeapons::CameraAnimator() const
{
    engine::Transform* camera = transform().parent();
    return camera ? camera->gameObject().GetComponent<engine::Animator>() : nullptr;
}

bool PlayerWeapons::InSprintPose() const { return walker_ && (walker_->canRun || walker_->prone); }

void PlayerWeapons::StartSelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow)
{
    StartRoutine("SelectWeapon", SelectWeapon(index, isOffhandThrow, endOffhandThrow));
}

// Works in two halves around a wait. The first half cancels the target's reload and plays the
// lowering; the second deactivates the other weapons, activates the target and raises it. Several
// runs can overlap, so values needed after the wait are kept in locals.
engine::Routine PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow)
{
    dropWeapon = false;
    // Refused before anything changes, so the held weapon stays exactly as it was.
    if (!CanSelect(index, isOffhandThrow)) co_return;
    // Has to be read now, because currentWeapon is overwritten once the new weapon is up.
    engine::Animator* outgoing = WeaponAnimator(currentWeapon);
    // Held by reference: the weapon may be gone once the lowering is over.
    const engine::Ref<WeaponBehavior> target = WeaponAt(index);
    // Changes before the lowering, while currentWeapon still holds the old number until the swap.
    // During the wait the two therefore name different weapons.
    CurrentWeaponBehaviorComponent = target;
    ShowZoomPicture(target->canZoom);
    // Hands stop counting as owned once a real weapon is chosen, which keeps them out of
    // NearestCycleWeapon.
    if (index != 0)
        if (WeaponBehavior* hands = WeaponAt(0)) hands->haveWeapon = false;
    if (player_) player_->zoomed = false;
    SwitchOffLightParts(*target);
    if (target->IsShellWeapon() && target->IsReloading()) {
        Trigger(target->weaponMeshAnimator.get(), "Neutral");
        target->bulletsReloaded = 0;
    }
    if (ironsights_) ironsights_->reloading = false;
    target->StopRoutine("Reload");
    switchTime = engine::Time::time();
    switching = true;

    // Taken once and used again after the wait, so both halves agree. A switch begun at 1.9
    // seconds skips the lowering and must also skip the raising, even if the clock has since
    // passed 2.
    const float sinceLoad = engine::Time::timeSinceLevelLoad();
    if (sinceLoad > kSwitchSoundDelay) {
        if (!isOffhandThrow && !displayingGrenade && changesnd && aSource)
            aSource->PlayOneShot(changesnd, ArchiveData::GetInstance().GetSoundIsOn() ? 1.0f : 0.0f);
        if (engine::Animator* camera = CameraAnimator()) {
            camera->speed = 1.0f;
            Trigger(camera, "CamSwitch");
        }
        if (outgoing && outgoing->gameObject().activeInHierarchy()) {
            if (InSprintPose()) {
                Trigger(outgoing, "SprintBack");
                target->sprintAnimState = true;
            } else {
                Trigger(outgoing, "Switch");
            }
        }
    }
    if (sinceLoad > kSwitchMoveDelay) {
        // The condition groups as (off-hand or not upright): an upright weapon drawn for an
        // off-hand throw still gets the small move of -0.4, and only a normal switch to it gets
        // -1.2.
        if (ironsights_)
            ironsights_->switchMove = isOffhandThrow || !target->verticalWeapon ? kSwitchMoveLow : kSwitchMoveUpright;
        co_await engine::Wait(kSwitchLowerTime);
        if (!target || !weaponOrder[static_cast<std::size_t>(index)]) co_return;
    }

    for (std::size_t i = 0; i < weaponOrder.size(); ++i) {
        engine::GameObject* object = weaponOrder[i].get();
        if (!object || static_cast<int>(i) == index) continue;
        object->transform().SetPosition(transform().position());
        // The trigger goes out before SetActive(false), while the animator is still active to take
        // it.
        if (object->activeSelf()) {
            Trigger(object->GetComponent<engine::Animator>(), "SprintBack");
            target->sprintAnimState = true;
        }
        if (WeaponBehavior* other = BehaviourOf(weaponOrder[i])) other->sprintState = true;
        object->SetActive(false);
    }
    engine::GameObject& targetObject = *weaponOrder[static_cast<std::size_t>(index)];
    if (player_) player_->WeaponBehaviorComponent = target;
    targetObject.SetActive(true);
    if (endOffhandThrow) {
        target->isOffhandThrow = true;
        // Moves the start of the switch back so that firing returns sooner: 0.87 - 0.5 leaves a
        // block of 0.37 seconds, of which the lowering has already used about 0.2.
        switchTime -= 0.5f;
    }
    target->InitializeWeapon();
    currentWeapon = index;
    engine::Transform& t = targetObject.transform();
    glm::vec3 local = t.localPosition();
    // Doubles the distance from a height of 0.3: a local y of 0 becomes -0.3, 0.1 becomes -0.1,
    // and 0.3 stays where it is.
    local.y = 2.0f * local.y - 0.3f;
    t.SetLocalPosition(local);
    engine::Animator* incoming = targetObject.GetComponent<engine::Animator>();
    if (sinceLoad > kSwitchMoveDelay) {
        if (ironsights_) ironsights_->switchMove = 0.0f;
        Trigger(incoming, InSprintPose() ? "SprintBack" : "SwitchReverse");
    } else {
        Trigger(incoming, "IdleForward");
    }
}

void PlayerWeapons::Update()
{
    const float now = engine::Time::time();
    // Recomputed from the start time each frame, so setting switchTime is enough to begin a block.
    // The initial -16 ends at -15.13, before any game time, so no block is active at the start.
    switching = now < switchTime + kSwitchDuration;
    // This flag lasts 2 seconds while the grenade is shown for 1, so it still mutes the switch
    // sound when the previous weapon returns.
    if (displayingGrenade && now > grenDisplayTime + kGrenadeDisplayDuration) displayingGrenade = false;
    sprintSwitching = now < sprintSwitchTime + kSprintSwitchDuration;
    UpdateAudioPause();
    UpdateDeathDrop();
    UpdateGrenadeThrow();
    UpdateSelectionInput();
}

// Ignores input early in the level, while paused, in a sprinting jump, while carrying an object,
// during a switch and while the camera toggle is held. A weapon that is firing also blocks it,
// unless the player is dead.
bool PlayerWeapons::SelectionInputAllowed() const
{
    if (engine::Time::timeSinceLevelLoad() <= kSwitchMoveDelay || engine::Time::timeScale() <= 0.0f) return false;
    const FPSRigidBodyWalker* walker = walker_.get();
    if (walker && !walker->grounded && walker->sprintActive) return false;
    if (walker && walker->holdingObject) return false;
    if (switching || (input_ && input_->toggleCameraHold)) return false;
    const bool dead = player_ && player_->hitPoints < 1.0f;
    const WeaponBehavior* held = CurrentWeaponBehaviorComponent.get();
    return !held || !held->shooting || dead;
}

void PlayerWeapons::UpdateSelectionInput()
{
    const InputControl* input = input_.get();
    if (!input || weaponOrder.empty() || !SelectionInputAllowed()) return;
    // Stands before the sprint test, so grenade types can still be changed while sprintSwitching
    // is set.
    if (input->selectGrenPress) CycleGrenade();
    if (sprintSwitching) return;
    const bool sprinting = walker_ && walker_->sprintActive;
    if (input->dropPress || input->xboxDpadDownPress) {
        const WeaponBehavior* held = WeaponAt(currentWeapon);
        if (currentWeapon != 0 && !pullGrenadeState && !sprinting && held && held->droppable && !held->dropWillDupe)
            DropWeapon(currentWeapon);
    }
    const bool previous = input->mouseWheel < 0.0f || input->selectPrevPress || input->xboxDpadLeftPress;
    // A drop that left weapons to hold moves on to the next of them.
    const bool next = input->mouseWheel > 0.0f || input->selectNextPress || input->xboxDpadRightPress ||
                      (dropWeapon && totalWeapons > 0);
    if (!previous && !next) return;
    // Previous wins when both directions are asked for in one frame, so a drop combined with a
    // backward input steps backward.
    const int index = NearestCycleWeapon(previous ? -1 : 1);
    if (index >= 0) StartSelectWeapon(index);
}

int PlayerWeapons::NearestCycleWeapon(int direction) const
{
    const int count = static_cast<int>(weaponOrder.size());
    for (int step = 1; step < count; ++step) {
        // The second addition keeps the index positive: with 5 weapons, stepping down from 0 gives
        // -1 % 5 = -1, then 4. Steps stop at count - 1, so the held weapon is never its own
        // neighbour.
        const int index = ((currentWeapon + direction * step) % count + count) % count;
        const WeaponBehavior* weapon = WeaponAt(index);
        if (weapon && weapon->haveWeapon && weapon->cycleSelect) return index;
    }
    return -1;
}

void PlayerWeapons::UpdateAudioPause()
{
    // The root's second source carries the held weapon's long sounds, which must not run on
    // through a pause.
    const auto sources = gameObject().GetComponents<engine::AudioSource>();
    if (sources.size() < 2) return;
    const bool stopped = engine::Time::timeScale() == 0.0f;
    // audioPaused remembers what was done, so the source is paused and resumed once per change of
    // the time scale and not each frame.
    if (stopped && !audioPaused) {
        sources[1]->Pause();
        audioPaused = true;
    } else if (!stopped && audioPaused) {
        sources[1]->UnPause();
        audioPaused = false;
    }
}

// Follows the camera after the Update step, so movement made there is already included. Only the
// position is copied.
void PlayerWeapons::LateUpdate()
{
    if (engine::Transform* camera = transform().parent()) SetPositionIfChanged(transform(), camera->position());
}

void PlayerWeapons::UpdateDeathDrop()
{
    FPSPlayer* player = player_.get();
    if (!player || player->hitPoints >= 1.0f || deadDropped) return;
    if (WeaponBehavior* held = WeaponAt(currentWeapon)) {
        held->droppable = true;
        if (held->muzzleFlash) held->muzzleFlash->gameObject().SetActive(false);
    }
    // Set before DropWeapon, which reads it to choose the weaker throw and go to bare hands. It
    // also keeps the drop from repeating in later frames.
    deadDropped = true;
    DropWeapon(currentWeapon);
}

// Handles both ends of an off-hand throw: holding the input brings up the grenade, and a reported
// throw either returns to the earlier weapon or keeps the grenade ready.
void PlayerWeapons::UpdateGrenadeThrow()
{
    WeaponBehavior* grenade = GrenadeWeaponBehaviorComponent.get();
    if (!grenade) return;
    InputControl* input = input_.get();
    if (grenade->ammo > 0 && !displayingGrenade && input && input->grenadeHold && !pullGrenadeState) {
        if (WeaponBehavior* held = CurrentWeaponBehaviorComponent.get()) held->CancelWeaponPull(false);
        offhandThrowActive = true;
        prevWepToGrenIndex = currentWeapon;
        StartSelectWeapon(grenadeWeapon, true, false);
        // Raised only after the switch has been started, because CanSelect refuses while it is
        // set.
        pullGrenadeState = true;
        grenadeThrownState = false;
    }
    if (!grenadeThrownState) return;
    grenadeThrownState = false;
    // The weapon's own count, not the archive's: grenades picked up this match are only there.
    if (grenade->ammo <= 0) {
        // Cleared first, or CanSelect would refuse the return to the previous weapon.
        pullGrenadeState = false;
        offhandThrowActive = false;
        StartSelectWeapon(prevWepToGrenIndex, false, true);
    } else {
        pullGrenadeState = true;
        offhandThrowActive = true;
        // Renews the hold for the next grenade. The test above does not start a second switch from
        // it, because pullGrenadeState is still set.
        if (input) input->grenadeHold = true;
    }
}

void PlayerWeapons::CycleGrenade()
{
    const int count = static_cast<int>(grenadeOrder.size());
    // The last step comes back to the current type: with 3 types and current 2 it tries 0, 1, 2.
    // If only the current one has ammunition, nothing changes. An empty order skips the loop and
    // so never divides by zero.
    for (int step = 1; step <= count; ++step) {
        const int next = (currentGrenade + step) % count;
        WeaponBehavior* candidate = BehaviourOf(grenadeOrder[static_cast<std::size_t>(next)]);
        if (!candidate || !candidate->haveWeapon || candidate->ammo <= 0) continue;
        if (next == currentGrenade) return;
        currentGrenade = next;
        GrenadeWeaponBehaviorComponent = candidate;
        grenadeWeapon = candidate->weaponNumber;
        StartRoutine("DisplayGrenadeSwitch", DisplayGrenadeSwitch());
        return;
    }
}

engine::Routine PlayerWeapons::DisplayGrenadeSwitch()
{
    displayingGrenade = true;
    grenDisplayTime = engine::Time::time();
    // Remembered before the switch replaces currentWeapon, so that the same weapon can be brought
    // back after the wait.
    const int previous = currentWeapon;
    StartSelectWeapon(grenadeWeapon, true, false);
    co_await engine::Wait(kGrenadeShowTime);
    StartSelectWeapon(previous, false, false);
}

void PlayerWeapons::DropWeapon(int weapon)
{
    WeaponBehavior* dropped = WeaponAt(weapon);
    if (!dropped || !dropped->haveWeapon) return;
    const auto sources = gameObject().GetComponents<engine::AudioSource>();
    if (sources.size() > 1) sources[1]->Stop();
    const bool dead = deadDropped;
    const float strength = dead ? 2.0f : 4.0f;
    // Lets UpdateSelectionInput move on to the next weapon. SelectWeapon clears the flag as its
    // first act, even when it then refuses.
    if (currentWeapon != 0 && (dead || currentWeapon != backupWeapon)) dropWeapon = true;
    // Must precede the recount, so that the dropped weapon is no longer included.
    dropped->haveWeapon = false;
    UpdateTotalWeapons();
    if (dropped->weaponDropObj && !dropped->dropWillDupe) SpawnDropCopy(*dropped, strength);
    dropped->dropWillDupe = false;
    if (dead) {
        StartSelectWeapon(0);
        return;
    }
    // The backup weapon is never in totalWeapons, so zero can still mean that it is owned.
    // Dropping the only counted weapon, say number 3, leads to the backup if it is owned and the
    // player is alive, otherwise to bare hands.
    if (totalWeapons == 0 && currentWeapon != 0 && currentWeapon != backupWeapon) {
        const WeaponBehavior* backup = WeaponAt(backupWeapon);
        const bool alive = !player_ || player_->hitPoints > 1.0f;
        StartSelectWeapon(backup && backup->haveWeapon && alive ? backupWeapon : 0);
    }
}

void PlayerWeapons::SpawnDropCopy(const WeaponBehavior& weapon, float strength)
{
    const engine::Transform* camera = transform().parent();
    const auto* view = camera ? camera->gameObject().GetComponent<CameraControl>() : nullptr;
    // A camera behind the player would throw the weapon from behind the player's back.
    const glm::vec3 origin = view && view->thirdPerson && player_ ? player_->transform().position()
                             : camera                             ? camera->position()
                                                                  : transform().position();
    const glm::vec3 forward = player_ ? player_->transform().forward() : transform().forward();
    // The copy appears a quarter unit ahead of the origin and a quarter below it: from (0, 1, 0)
    // facing along z that is (0, 0.75, 0.25).
    const glm::vec3 position = origin + forward * 0.25f - glm::vec3(0.0f, 0.25f, 0.0f);
    const glm::quat rotation = camera ? camera->rotation() : transform().rotation();
    engine::GameObject* copy = engine::Instantiate(*weapon.weaponDropObj, position, rotation);
    copy->SetActive(true);
    if (auto* body = copy->GetComponent<engine::Rigidbody>()) {
        body->AddForce(forward * strength, engine::ForceMode::Impulse);
        // Each axis draws its own sign, so the copy tumbles in one of four ways at the same
        // strength.
        const float up = engine::Random::Range(0.0f, 1.0f) < 0.5f ? -kDropSpin : kDropSpin;
        const float right = engine::Random::Range(0.0f, 1.0f) < 0.5f ? -kDropSpin : kDropSpin;
        body->AddRelativeTorque(glm::vec3(right, up, 0.0f), engine::ForceMode::Impulse);
    }
    engine::Object::Destroy(copy, kDropCopyLifetime);
}

void PlayerWeapons::GiveAllWeaponsAndAmmo()
{
    for (int i = 1; i < static_cast<int>(weaponOrder.size()); ++i) {
        if (WeaponBehavior* weapon = WeaponAt(i)) {
            weapon->haveWeapon = true;
            weapon->ammo = weapon->maxAmmo;
        }
    }
    // The loop changes ownership directly, so the count has to be brought up to date here.
    UpdateTotalWeapons();
}

// The names are plain strings, separate from the members, so renaming a member in the code does
// not rename its field.
void PlayerWeapons::Describe(engine::FieldList<PlayerWeapons> fields)
{
    fields.Field("weaponOrder", &PlayerWeapons::weaponOrder)
        .Field("grenadeOrder", &PlayerWeapons::grenadeOrder)
        .Field("currentWeapon", &PlayerWeapons::currentWeapon)
        .Field("grenadeWeapon", &PlayerWeapons::grenadeWeapon)
        .Field("firstWeapon", &PlayerWeapons::firstWeapon)
        .Field("backupWeapon", &PlayerWeapons::backupWeapon)
        .Field("maxWeapons", &PlayerWeapons::maxWeapons)
        .Field("changesnd", &PlayerWeapons::changesnd)
        .Field("shadeColor", &PlayerWeapons::shadeColor)
        .Field("sunLightObj", &PlayerWeapons::sunLightObj)
        .Field("waterMuzzleFlashColor", &PlayerWeapons::waterMuzzleFlashColor);
}

} // namespace game
