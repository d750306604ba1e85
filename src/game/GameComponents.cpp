/*
 * Ties text names to the game's component classes in the registry that ComponentRegistry::Instance
 * hands out. One call to RegisterGameComponents covers both sets: the engine's components go in
 * first, then the game's, one Register call for each class. A class is given as the template
 * argument and its name as a string, and that pair is what lets a scene or template ask for the
 * class by name. The call therefore has to come before content that uses these names is loaded.
 */
#include "game/GameComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "game/autopilot/Autopilot.h"
#include "game/decorations/DestroyAfterTime.h"
#include "game/decorations/RotateObject.h"
#include "game/decorations/TimedSpawner.h"
#include "game/agents/BaseScript.h"
#include "game/agents/BulletScript.h"
#include "game/agents/CoverFinderScript.h"
#include "game/agents/CoverNodeScript.h"
#include "game/agents/ExplosionScript.h"
#include "game/agents/GrenadeScript.h"
#include "game/agents/GunScript.h"
#include "game/agents/RotateToAimGunScript.h"
#include "game/agents/SoundScript.h"
#include "game/effects/AppleFall.h"
#include "game/effects/ArrowObject.h"
#include "game/effects/BreakableObject.h"
#include "game/frontend/AnalyticsReporter.h"
#include "game/frontend/AudioManager.h"
#include "game/effects/DamageZone.h"
#include "game/effects/ExplosiveObject.h"
#include "game/effects/FadeOutDecals.h"
#include "game/effects/FireOnMain.h"
#include "game/effects/M79BulletObject.h"
#include "game/effects/MineExplosion.h"
#include "game/effects/NormalBullet.h"
#include "game/effects/ShellEjection.h"
#include "game/effects/Tips.h"
#include "game/frontend/LoadingOnces.h"
#include "game/effects/GameUtility.h"
#include "game/effects/GrenadeObject.h"
#include "game/effects/PelObjectPool.h"
#include "game/effects/WeaponEffects.h"
#include "game/effects/ZombieExplosion.h"
#include "game/pickups/WeaponPickup.h"
#include "game/pickups/AmmoPickup.h"
#include "game/pickups/DrinkPickup.h"
#include "game/pickups/FoodPickup.h"
#include "game/pickups/HealthPickup.h"
#include "game/pickups/RanomPickUp.h"
#include "game/weapons/WeaponChooseInGame.h"
#include "game/weapons/WeaponChooseItemInGame.h"
#include "game/hud/ChangeControlMotion.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/InputControl.h"
#include "game/player/Ironsights.h"
#include "game/player/SmoothMouseLook.h"
#include "game/player/CameraControl.h"
#include "game/player/Ladder.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/DamageNumber.h"
#include "game/weapons/WeaponBehavior.h"
#include "game/weapons/WeaponPivot.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/ControllerScript.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/HitBox.h"
#include "game/enemies/LocationDamage.h"
#include "game/enemies/PlayAudioAtPos.h"
#include "game/enemies/RemoveBody.h"
#include "game/enemies/TargetScript.h"
#include "game/enemies/WaypointGroup.h"
#include "game/hud/Indicator.h"
#include "game/hud/KillInfoPlane.h"
#include "game/hud/KillInfoPlaneItem.h"
#include "game/hud/KillInfoTips.h"
#include "game/hud/MiniMap.h"
#include "game/hud/NameTips.h"
#include "game/hud/RespawnPanel.h"
#include "game/hud/ScreenIndicator.h"
#include "game/hud/SimpleHUD.h"
#include "game/hud/TouchButton.h"
#include "game/hud/TouchJoystick.h"
#include "game/hud/TouchPad.h"
#include "game/hud/UICrossHair.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/match/GameManager.h"
#include "game/match/UIFinish.h"
#include "game/match/UIFinishNormal.h"
#include "game/zombies/AI.h"
#include "game/zombies/NPCAttack.h"
#include "game/zombies/NPCRegistry.h"
#include "game/player/PainFade.h"
#include "game/player/LevelLoadFade.h"
#include "game/services/AdvertManager.h"

namespace game {

// A new component needs two additions in this file: its header among the includes and a Register
// line here. With the header alone the code still builds, but the registry has no entry under the
// new name.
void RegisterGameComponents()
{
    engine::RegisterEngineComponents();
    // Bound by reference, so the entries below land in the shared registry and not in a local
    // copy.
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    // The string is written out by hand and not derived from the class. In this list it repeats
    // the class name letter for letter, but renaming a class in code leaves the string, and the
    // content that uses it, as it was. Changing the string instead cuts off content that still has
    // the old one.
    registry.Register<DestroyAfterTime>("DestroyAfterTime");
    registry.Register<RotateObject>("RotateObject");
    registry.Register<TimedSpawner>("TimedSpawner");
    registry.Register<LoadingOnces>("LoadingOnces");
    registry.Register<AnalyticsReporter>("AnalyticsReporter");
    registry.Register<AudioManager>("AudioManager");
    registry.Register<WaypointGroup>("WaypointGroup");
    registry.Register<WeaponBehavior>("WeaponBehavior");
    registry.Register<PlayerWeapons>("PlayerWeapons");
    registry.Register<PelObjectPool>("PelObjectPool");
    registry.Register<WeaponEffects>("WeaponEffects");
    registry.Register<ZombieExplosion>("ZombieExplosion");
    registry.Register<GameUtility>("GameUtility");
    // Similar names stand for separate classes with separate entries: `GrenadeObject` here and
    // `GrenadeScript` further down, or `NormalBullet` and `BulletScript`. Swapping two of these
    // strings would still compile, and content would then get the wrong class.
    registry.Register<GrenadeObject>("GrenadeObject");
    registry.Register<BreakableObject>("BreakableObject");
    registry.Register<ExplosiveObject>("ExplosiveObject");
    registry.Register<MineExplosion>("MineExplosion");
    registry.Register<M79BulletObject>("M79BulletObject");
    registry.Register<NormalBullet>("NormalBullet");
    registry.Register<ArrowObject>("ArrowObject");
    registry.Register<ShellEjection>("ShellEjection");
    registry.Register<FadeOutDecals>("FadeOutDecals");
    registry.Register<AppleFall>("AppleFall");
    registry.Register<DamageZone>("DamageZone");
    registry.Register<FireOnMain>("FireOnMain");
    registry.Register<Tips>("Tips");
    registry.Register<DamageNumber>("DamageNumber");
    registry.Register<FPSPlayer>("FPSPlayer");
    registry.Register<WeaponPickup>("WeaponPickup");
    registry.Register<FPSRigidBodyWalker>("FPSRigidBodyWalker");
    registry.Register<InputControl>("InputControl");
    registry.Register<Ironsights>("Ironsights");
    registry.Register<SmoothMouseLook>("SmoothMouseLook");
    // BaseScript::Awake looks for a HealthScript and a TargetScript on its own object when none
    // has been set. Both need entries of their own so that content can place them beside it.
    registry.Register<HealthScript>("HealthScript");
    registry.Register<HitBox>("HitBox");
    registry.Register<TargetScript>("TargetScript");
    // BaseScript::Start sets up no behaviours and starts no cycle while
    // `ControllerScript::currentController` is null, so agents depend on a scene having this
    // component.
    registry.Register<ControllerScript>("ControllerScript");
    registry.Register<CharacterDamage>("CharacterDamage");
    registry.Register<LocationDamage>("LocationDamage");
    registry.Register<SimpleHUD>("SimpleHUD");
    registry.Register<KillInfoTips>("KillInfoTips");
    registry.Register<KillInfoPlane>("KillInfoPlane");
    registry.Register<KillInfoPlaneItem>("KillInfoPlaneItem");
    registry.Register<NameTips>("NameTips");
    registry.Register<RespawnPanel>("RespawnPanel");
    registry.Register<MiniMap>("MiniMap");
    registry.Register<UICrossHair>("UICrossHair");
    registry.Register<ScreenIndicator>("ScreenIndicator");
    registry.Register<Indicator>("Indicator");
    registry.Register<TouchButton>("TouchButton");
    registry.Register<TouchJoystick>("TouchJoystick");
    registry.Register<TouchPad>("TouchPad");
    registry.Register<RemoveBody>("RemoveBody");
    registry.Register<PlayAudioAtPos>("PlayAudioAtPos");
    // An agent is put together from several components. BaseScript finds its GunScript,
    // RotateToAimGunScript and SoundScript by type on the same object, and tests each for null
    // before use, so an object may leave some of them out.
    registry.Register<BaseScript>("BaseScript");
    registry.Register<GunScript>("GunScript");
    registry.Register<RotateToAimGunScript>("RotateToAimGunScript");
    registry.Register<SoundScript>("SoundScript");
    registry.Register<CoverNodeScript>("CoverNodeScript");
    // Behaviours such as Cover, Patrol and Wander have no entry, since BaseScript creates them
    // itself with make_unique. Content chooses among the combat and idle ones through the fields
    // `myAIType` and `myIdleBehaviour`.
    registry.Register<CoverFinderScript>("CoverFinderScript");
    registry.Register<BulletScript>("BulletScript");
    registry.Register<GrenadeScript>("GrenadeScript");
    registry.Register<ExplosionScript>("ExplosionScript");
    registry.Register<AI>("AI");
    registry.Register<NPCAttack>("NPCAttack");
    registry.Register<NPCRegistry>("NPCRegistry");
    // The two controllers are registered side by side because a match may be run by either.
    // BaseScript checks the static `instance` of both to learn whether the match is running and
    // how to fill its health bars.
    registry.Register<GameController>("GameController");
    registry.Register<GameControllerNormalMode>("GameControllerNormalMode");
    registry.Register<GameManager>("GameManager");
    registry.Register<Autopilot>("Autopilot");
    registry.Register<UIFinish>("UIFinish");
    registry.Register<UIFinishNormal>("UIFinishNormal");
    registry.Register<PainFade>("PainFade");
    registry.Register<AdvertManager>("AdvertManager");
    registry.Register<LevelLoadFade>("LevelLoadFade");
    registry.Register<AmmoPickup>("AmmoPickup");
    registry.Register<HealthPickup>("HealthPickup");
    registry.Register<FoodPickup>("FoodPickup");
    registry.Register<DrinkPickup>("DrinkPickup");
    registry.Register<ChangeControlMotion>("ChangeControlMotion");
    // Class, header and string share the spelling `RanomPickUp`. Content has to match it exactly,
    // including the capital U that `AmmoPickup` and the other pickups do not have.
    registry.Register<RanomPickUp>("RanomPickUp");
    registry.Register<WeaponChooseInGame>("WeaponChooseInGame");
    registry.Register<WeaponPivot>("WeaponPivot");
    // Differs from `WeaponChooseInGame` by the word `Item` alone; each is an entry for its own
    // class.
    registry.Register<WeaponChooseItemInGame>("WeaponChooseItemInGame");
    registry.Register<CameraControl>("CameraControl");
    registry.Register<Ladder>("Ladder");
}

} // namespace game
