#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class GameObject;
} // namespace engine

namespace game {

class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class Ironsights;
class WeaponBehavior;

// The player's weapon inventory on the root under the camera that carries every weapon object: it
// numbers the weapons, decides what the player owns this match, selects the first (or trial)
// weapon, switches with a lowering and raising sequence, runs the off-hand grenade throw and drops
// the held weapon when the player dies.
class PlayerWeapons : public engine::Behaviour {
public:
    // A switch blocks firing and reloading this long.
    static constexpr float kSwitchDuration = 0.87f;
    static constexpr float kSprintSwitchDuration = 0.44f;
    // A shown grenade type stays on screen this long before the previous weapon comes back.
    static constexpr float kGrenadeShowTime = 1.0f;
    static constexpr float kGrenadeDisplayDuration = 2.0f;
    static constexpr float kSwitchLowerTime = 0.2f;
    // Catalogue grenades always land on this place of the behaviour list.
    static constexpr int kGrenadePosition = 3;

    // A weapon's place here is its weapon number; 0 is bare hands.
    std::vector<engine::Ref<engine::GameObject>> weaponOrder;
    std::vector<engine::Ref<engine::GameObject>> grenadeOrder;
    int currentGrenade = 0;
    // Number of the selected grenade weapon.
    int grenadeWeapon = -1;
    engine::Ref<WeaponBehavior> GrenadeWeaponBehaviorComponent;

    // Number of the selected weapon in the inventory's order; 0 is bare hands.
    int currentWeapon = 0;
    engine::Ref<WeaponBehavior> CurrentWeaponBehaviorComponent;
    int firstWeapon = 1;
    // Never dropped and not counted towards maxWeapons.
    int backupWeapon = 1;
    int maxWeapons = 10;
    int totalWeapons = 0;

    float switchTime = -16.0f;
    bool switching = false;
    float sprintSwitchTime = -16.0f;
    bool sprintSwitching = false;
    bool dropWeapon = false;
    bool deadDropped = false;

    int prevWepToGrenIndex = 0;
    bool pullGrenadeState = false;
    bool grenadeThrownState = false;
    bool offhandThrowActive = false;
    bool displayingGrenade = false;
    float grenDisplayTime = -16.0f;

    engine::Color shadeColor{0.5f, 0.5f, 0.5f, 1.0f};
    // The scene's sun, for the held weapon's shading.
    engine::Ref<engine::Transform> sunLightObj;
    // Muzzle flashes take this tint when the player fires with the head under water.
    engine::Color waterMuzzleFlashColor{0.4f, 0.6f, 0.8f, 1.0f};

    std::shared_ptr<const engine::AudioClip> changesnd;
    engine::Ref<engine::AudioSource> aSource;
    bool audioPaused = false;
    // The zoom picture, found by its tag at the first switch and shown for weapons that zoom.
    engine::Ref<engine::GameObject> zoomPic;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    bool DeadDropped() const { return deadDropped; }
    const std::vector<engine::Ref<WeaponBehavior>>& WeaponBehaviors() const { return weaponBehaviors_; }
    // The behaviour of weapon number `index`; nullptr for a number outside the order.
    WeaponBehavior* WeaponAt(int index) const;

    // The switching routine; callers run it with StartSelectWeapon.
    engine::Routine SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow);
    // Starts a switch that runs alongside any other still waiting: the last to finish wins.
    void StartSelectWeapon(int index, bool isOffhandThrow = false, bool endOffhandThrow = false);

    void RefreshWeaponOwn(int index);
    void AddGrendaNum(int num);
    void UpdateTotalWeapons();
    void SelectFirstWeapon();
    // True when the named trial weapon was found and is being selected.
    bool CheckIsHasTryWeapon(const std::string& name);
    void DropWeapon(int weapon);
    // Makes the next owned grenade type with ammunition the grenade weapon and shows it.
    void CycleGrenade();
    engine::Routine DisplayGrenadeSwitch();
    // The nearest owned weapon that cycling may select, stepping `direction` (+1 up, -1 down)
    // from the held one and wrapping round; -1 when there is none.
    int NearestCycleWeapon(int direction) const;
    // Debug menu only.
    void GiveAllWeaponsAndAmmo();

    static void Describe(engine::FieldList<PlayerWeapons> fields);

private:
    void TakeReferences();
    void NumberWeapons();
    void UpdateGrenadeThrow();
    void UpdateDeathDrop();
    void UpdateAudioPause();
    // The drop, previous, next and grenade-type inputs of the keyboard, wheel and gamepad paths.
    void UpdateSelectionInput();
    bool SelectionInputAllowed() const;
    bool CanSelect(int index, bool isOffhandThrow) const;
    void ShowZoomPicture(bool show);
    // The animator on the object of weapon number `index`; nullptr without one.
    engine::Animator* WeaponAnimator(int index) const;
    engine::Animator* CameraAnimator() const;
    // Running or crawling: switched weapons come up in their sprint pose.
    bool InSprintPose() const;
    int FirstOwnedWeapon() const;
    void SpawnDropCopy(const WeaponBehavior& weapon, float strength);

    std::vector<engine::Ref<WeaponBehavior>> weaponBehaviors_;
    engine::Ref<FPSPlayer> player_;
    engine::Ref<InputControl> input_;
    engine::Ref<FPSRigidBodyWalker> walker_;
    engine::Ref<Ironsights> ironsights_;
    bool zoomPicLookedUp_ = false;
    // The catalogue's reserves are applied once per match; later refreshes keep what was spent.
    bool reservesApplied_ = false;
};

} // namespace game
