/*
 * Loads the authored solo match rig from the content directory, instantiates it and runs one
 * frame, then checks what a match would look up in it. The registries and managers must be
 * reachable through their own accessors, while the end banner, the results panel and the weapon
 * chooser start hidden. The chooser is then opened through the manager to show that the two are
 * wired together.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "game/GameComponents.h"
#include "game/enemies/ControllerScript.h"
#include "game/frontend/AudioManager.h"
#include "game/hud/ChangeControlMotion.h"
#include "game/hud/SimpleHUD.h"
#include "game/match/GameManager.h"
#include "game/match/UIFinishNormal.h"
#include "game/weapons/WeaponChooseInGame.h"
#include "game/zombies/NPCRegistry.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// What every solo scene takes from the rig, reached the way the match reaches it: by type, by
// the registries' own accessors, or by the documented object names.
TEST(MatchRig, GivesASceneItsManagersRegistriesHudAndAHiddenResultsPanel)
{
    engine::Runtime runtime;
    // The template path below is resolved against this root, so the root is set first.
    engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
    RegisterGameComponents();
    const engine::Prefab rig = engine::Resources::LoadPrefab("Templates/Match/SoloMatch");
    ASSERT_TRUE(rig);
    ASSERT_NE(engine::Instantiate(rig), nullptr);
    runtime.Tick();

    EXPECT_NE(GameManager::Instance, nullptr);
    EXPECT_NE(ControllerScript::currentController, nullptr);
    EXPECT_NE(NPCRegistry::Find(), nullptr);
    // An ASSERT, unlike the EXPECTs around it, because the next lines dereference the HUD.
    ASSERT_NE(SimpleHUD::Instance(), nullptr);
    EXPECT_TRUE(SimpleHUD::Instance()->winEffect && SimpleHUD::Instance()->loseEffect);
    EXPECT_FALSE(SimpleHUD::Instance()->winEffect->activeSelf());
    EXPECT_NE(ChangeControlMotion::Instance, nullptr);
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_TRUE(AudioManager::Instance()->_musicAudioSource);

    // The argument true includes inactive objects; the panel is expected to be inactive, so a
    // plain search would miss it.
    const UIFinishNormal* results = engine::GameObject::FindObjectOfType<UIFinishNormal>(true);
    ASSERT_NE(results, nullptr);
    EXPECT_FALSE(results->gameObject().activeSelf());
    ASSERT_TRUE(GameManager::Instance->weaponChooseInGame);
    EXPECT_FALSE(GameManager::Instance->weaponChooseInGame->gameObject().activeSelf());
    // Opening the chooser must both activate its object and raise the manager's flag.
    GameManager::Instance->ShowWeaponChooseInGame(true);
    EXPECT_TRUE(GameManager::Instance->weaponChooseInGame->gameObject().activeSelf());
    EXPECT_TRUE(GameManager::Instance->isShowWeaponChoosePlane);
}

} // namespace
} // namespace game
