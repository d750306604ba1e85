#include "game/weapons/PlayerWeapons.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/archive/ArchiveData.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/InputControl.h"
#include "game/progression/WeaponManager.h"
#include "game/weapons/WeaponBehavior.h"

#include <algorithm>

namespace game {

namespace {

// Switch sounds and camera moves wait until the level has settled, so the first selection is silent.
constexpr float kSwitchSoundDelay = 1.0f;
constexpr float kSwitchMoveDelay = 2.0f;
constexpr float kDropCopyLifetime = 1.0f;
constexpr float kDropSpin = 7.0f;
constexpr const char* kNoTrial = "null";

WeaponBehavior* BehaviourOf(const engine::Ref<engine::GameObject>& object)
{
    engine::GameObject* go = object.get();
    return go ? go->GetComponentInChildren<WeaponBehavior>(true) : nullptr;
}

} // namespace

void PlayerWeapons::Start()
{
    TakeReferences();
    weaponBehaviors_.clear();
    for (WeaponBehavior* behaviour : gameObject().GetComponentsInChildren<WeaponBehavior>(true))
        weaponBehaviors_.emplace_back(behaviour);
    if (!aSource && player_) {
        aSource = player_->gameObject().AddComponent<engine::AudioSource>();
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
}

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
                weapon->haveWeapon = grenades > 0;
                weapon->ammo = std::max(grenades, 0);
            } else {
                weapon->haveWeapon = weapon->haveWeapon || entry.owned;
                if (!reservesApplied_) weapon->ammo = entry.bulletNum;
            }
        }
    }
    reservesApplied_ = true;
}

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
    for (int i = 1; i < static_cast<int>(weaponOrder.size()); ++i) {
        const WeaponBehavior* weapon = WeaponAt(i);
        if (weapon && weapon->haveWeapon && weapon->addsToTotalWeaps) ++totalWeapons;
    }
}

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
    StartSelectWeapon(first && first->haveWeapon ? firstWeapon : 1);
    if (WeaponManager* catalogue = WeaponManager::Instance()) catalogue->tryWeaponName = trial;
}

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
            weapon->haveWeapon = true;
            RefreshWeaponOwn(0);
            StartSelectWeapon(weapon->weaponNumber);
            found = true;
        }
    }
    // A trial lasts one match.
    ArchiveData::GetInstance().SetPlayerTryWeaponName(kNoTrial);
    return found;
}

bool PlayerWeapons::CanSelect(int index, bool isOffhandThrow) const
{
    const WeaponBehavior* target = WeaponAt(index);
    if (!target) return false;
    if (!target->haveWeapon && index != 0) return false;
    if (!target->cycleSelect && !isOffhandThrow) return false;
    if (const auto* walker = engine::GameObject::FindObjectOfType<FPSRigidBodyWalker>(); walker && walker->hideWeapon)
        return false;
    return !pullGrenadeState;
}

void PlayerWeapons::StartSelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow)
{
    StartRoutine("SelectWeapon", SelectWeapon(index, isOffhandThrow, endOffhandThrow));
}

engine::Routine PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow)
{
    dropWeapon = false;
    // Refused before anything changes, so the held weapon stays exactly as it was.
    if (!CanSelect(index, isOffhandThrow)) co_return;
    WeaponBehavior* target = WeaponAt(index);
    CurrentWeaponBehaviorComponent = target;
    if (index != 0)
        if (WeaponBehavior* hands = WeaponAt(0)) hands->haveWeapon = false;
    if (target->IsShellWeapon() && target->IsReloading()) target->bulletsReloaded = 0;
    target->StopRoutine("Reload");
    switchTime = engine::Time::time();
    switching = true;

    const float sinceLoad = engine::Time::timeSinceLevelLoad();
    if (sinceLoad > kSwitchSoundDelay && !isOffhandThrow && !displayingGrenade && changesnd && aSource)
        aSource->PlayOneShot(changesnd, 1.0f);
    if (sinceLoad > kSwitchMoveDelay) co_await engine::Wait(kSwitchLowerTime);

    for (std::size_t i = 0; i < weaponOrder.size(); ++i) {
        engine::GameObject* object = weaponOrder[i].get();
        if (!object || static_cast<int>(i) == index) continue;
        object->transform().SetPosition(transform().position());
        if (WeaponBehavior* other = BehaviourOf(weaponOrder[i])) other->sprintState = true;
        object->SetActive(false);
    }
    engine::GameObject& targetObject = *weaponOrder[static_cast<std::size_t>(index)];
    targetObject.SetActive(true);
    if (endOffhandThrow) {
        target->isOffhandThrow = true;
        switchTime -= 0.5f;
    }
    target->InitializeWeapon();
    currentWeapon = index;
    engine::Transform& t = targetObject.transform();
    glm::vec3 local = t.localPosition();
    local.y = 2.0f * local.y - 0.3f;
    t.SetLocalPosition(local);
}

void PlayerWeapons::Update()
{
    const float now = engine::Time::time();
    switching = now < switchTime + kSwitchDuration;
    if (displayingGrenade && now > grenDisplayTime + kGrenadeDisplayDuration) displayingGrenade = false;
    sprintSwitching = now < sprintSwitchTime + kSprintSwitchDuration;
    UpdateAudioPause();
    UpdateDeathDrop();
    UpdateGrenadeThrow();
}

void PlayerWeapons::UpdateAudioPause()
{
    // The root's second source carries the held weapon's long sounds, which must not run on
    // through a pause.
    const auto sources = gameObject().GetComponents<engine::AudioSource>();
    if (sources.size() < 2) return;
    const bool stopped = engine::Time::timeScale() == 0.0f;
    if (stopped && !audioPaused) {
        sources[1]->Pause();
        audioPaused = true;
    } else if (!stopped && audioPaused) {
        sources[1]->UnPause();
        audioPaused = false;
    }
}

void PlayerWeapons::LateUpdate()
{
    if (engine::Transform* camera = transform().parent()) transform().SetPosition(camera->position());
}

void PlayerWeapons::UpdateDeathDrop()
{
    FPSPlayer* player = player_.get();
    if (!player || player->hitPoints >= 1.0f || deadDropped) return;
    if (WeaponBehavior* held = WeaponAt(currentWeapon)) {
        held->droppable = true;
        if (held->muzzleFlash) held->muzzleFlash->gameObject().SetActive(false);
    }
    deadDropped = true;
    DropWeapon(currentWeapon);
}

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
        pullGrenadeState = true;
        grenadeThrownState = false;
    }
    if (!grenadeThrownState) return;
    grenadeThrownState = false;
    // The weapon's own count, not the archive's: grenades picked up this match are only there.
    if (grenade->ammo <= 0) {
        pullGrenadeState = false;
        offhandThrowActive = false;
        StartSelectWeapon(prevWepToGrenIndex, false, true);
    } else {
        pullGrenadeState = true;
        offhandThrowActive = true;
        if (input) input->grenadeHold = true;
    }
}

void PlayerWeapons::CycleGrenade()
{
    const int count = static_cast<int>(grenadeOrder.size());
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
    if (currentWeapon != 0 && (dead || currentWeapon != backupWeapon)) dropWeapon = true;
    dropped->haveWeapon = false;
    UpdateTotalWeapons();
    if (dropped->weaponDropObj && !dropped->dropWillDupe) SpawnDropCopy(*dropped, strength);
    dropped->dropWillDupe = false;
    if (dead) {
        StartSelectWeapon(0);
        return;
    }
    if (totalWeapons == 0 && currentWeapon != 0 && currentWeapon != backupWeapon) {
        const WeaponBehavior* backup = WeaponAt(backupWeapon);
        const bool alive = !player_ || player_->hitPoints > 1.0f;
        StartSelectWeapon(backup && backup->haveWeapon && alive ? backupWeapon : 0);
    }
}

void PlayerWeapons::SpawnDropCopy(const WeaponBehavior& weapon, float strength)
{
    const engine::Transform* camera = transform().parent();
    const glm::vec3 origin = camera ? camera->position() : transform().position();
    const glm::vec3 forward = player_ ? player_->transform().forward() : transform().forward();
    const glm::vec3 position = origin + forward * 0.25f - glm::vec3(0.0f, 0.25f, 0.0f);
    const glm::quat rotation = camera ? camera->rotation() : transform().rotation();
    engine::GameObject* copy = engine::Instantiate(*weapon.weaponDropObj, position, rotation);
    copy->SetActive(true);
    if (auto* body = copy->GetComponent<engine::Rigidbody>()) {
        body->AddForce(forward * strength, engine::ForceMode::Impulse);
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
    UpdateTotalWeapons();
}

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
