/*
 * Plays solo matches in a small scene and checks the controller from its per-level tables to the
 * stored result. MakeController prepares a level on a zombie map (true) or a soldier map (false);
 * activating the controller and ticking starts the match, and the first wave follows after
 * kFirstWaveDelay. Each death makes room for another enemy until the level's total has come. A
 * later tick notices the win or loss, and timed steps then show the banner, open the results,
 * store progress and count the match. Tests that play several matches destroy the controller and
 * tick before building the next one.
 */
#include "SoloMatchScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Prefab.h"
#include "game/events/EventDispatcher.h"
#include "game/events/EventStringEnum.h"
#include "game/frontend/AudioManager.h"
#include "game/enemies/ControllerScript.h"
#include "game/enemies/TargetScript.h"
#include "game/hud/ChangeControlMotion.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/enemies/WaypointGroup.h"
#include "game/zombies/AI.h"

#include <algorithm>

namespace game::testing {
namespace {

TEST(SoloWaveTable, LevelsGiveTheirEnemiesAliveAtOnceAndHealthBonusOnBothKindsOfMap)
{
    struct Case {
        int level;
        int enemies;
        int zombiesAtOnce;
        int soldiersAtOnce;
        float zombieBonus;
        float soldierBonus;
    };
    // The rows fit these rules: the total is 6 + level up to level 4 and 8 + level / 2 in whole
    // numbers from there, so level 9 gives 8 + 4 = 12. From level 4 on, 6 + level / 10 zombies or
    // 5 + level / 10 soldiers are alive at once. The health bonus is 30 per level for zombies and
    // 10 for soldiers.
    for (const Case& c : {Case{0, 6, 4, 4, 0, 0}, Case{1, 7, 5, 4, 30, 10}, Case{2, 8, 6, 4, 60, 20},
                          Case{3, 9, 6, 4, 90, 30}, Case{4, 10, 6, 5, 120, 40}, Case{5, 10, 6, 5, 150, 50},
                          Case{9, 12, 6, 5, 270, 90}, Case{10, 13, 7, 6, 300, 100}, Case{15, 15, 7, 6, 450, 150},
                          Case{19, 17, 7, 6, 570, 190}, Case{20, 18, 8, 7, 600, 200}}) {
        EXPECT_EQ(GameControllerNormalMode::EnemiesCountForLevel(c.level), c.enemies) << c.level;
        EXPECT_EQ(GameControllerNormalMode::EachPerEnemyForLevel(c.level, true), c.zombiesAtOnce) << c.level;
        EXPECT_EQ(GameControllerNormalMode::EachPerEnemyForLevel(c.level, false), c.soldiersAtOnce) << c.level;
        EXPECT_EQ(GameControllerNormalMode::EnemyHealthAddForLevel(c.level, true), c.zombieBonus) << c.level;
        EXPECT_EQ(GameControllerNormalMode::EnemyHealthAddForLevel(c.level, false), c.soldierBonus) << c.level;
    }
}

TEST(SoloWaveTable, TheCatalogueBoundsTheEnemyCount)
{
    GameConst& catalogue = GameConst::GetInstance();
    const int savedMax = catalogue.enemyMaxCount;
    // Level 20 would bring 18 enemies, so a maximum of 12 cuts it, while the 6 of level 0 stay as
    // they are. The catalogue is shared, so the old maximum has to be put back by hand in this
    // plain TEST.
    catalogue.enemyMaxCount = 12;
    EXPECT_EQ(GameControllerNormalMode::EnemiesCountForLevel(20), 12);
    EXPECT_EQ(GameControllerNormalMode::EnemiesCountForLevel(0), 6);
    catalogue.enemyMaxCount = savedMax;
}

TEST_F(SoloMatchScene, LevelThreeOnASoldierMapLetsFourInAtATimeUntilNineHaveComeAndDied)
{
    // Level 3 with soldiers means 9 enemies in all, 4 at a time, each with 100 + 30 = 130 health.
    MakeController(3, false);
    controller->gameObject().SetActive(true);
    runtime.Tick();
    EXPECT_EQ(controller->curStatu, GameStatu::INGAME);
    EXPECT_EQ(player->transform().position(), playerSpawn->transform().position());
    RunFor(GameControllerNormalMode::kFirstWaveDelay - 0.1f);
    EXPECT_EQ(EnemiesAlive(), 0);
    RunFor(0.2f);
    ASSERT_EQ(EnemiesAlive(), 4);
    for (HealthScript* health : Alive<HealthScript>()) EXPECT_FLOAT_EQ(health->health, 130.0f);

    // Four are in already and five are still to come, so each of the first five deaths is answered
    // by one new enemy: 4 + 5 = 9.
    for (int death = 1; death <= 5; ++death) {
        Kill();
        runtime.Tick();
        EXPECT_EQ(EnemiesAlive(), 4) << death;
        EXPECT_EQ(controller->enemyGenerated, 4 + death);
    }
    // The total is used up, so these deaths only thin out the field, from four alive to one.
    for (int death = 6; death <= 8; ++death) {
        Kill();
        runtime.Tick();
    }
    EXPECT_EQ(controller->enemyGenerated, 9);
    EXPECT_EQ(controller->curStatu, GameStatu::INGAME);
    EXPECT_EQ(controller->GetRemainEnemy(), 1);
    Kill();
    runtime.Tick();
    EXPECT_EQ(controller->curStatu, GameStatu::SUCCESS);
    EXPECT_EQ(controller->alreadySpawnEnemyCount, 9);
}

TEST_F(SoloMatchScene, APlayerAndResultsPanelNotNamedByTheSceneAreFoundByType)
{
    MakeController(0, false);
    // Both references are emptied before activation, so the controller has to look them up itself
    // when it starts.
    controller->m_Player = nullptr;
    controller->rt_Finish = nullptr;
    controller->gameObject().SetActive(true);
    runtime.Tick();
    EXPECT_EQ(controller->m_Player.get(), player);
    EXPECT_EQ(controller->rt_Finish.get(), &results->gameObject());
    EXPECT_EQ(player->transform().position(), playerSpawn->transform().position());
}

TEST_F(SoloMatchScene, SeveralDeathsInOneFrameBringAsManyNewEnemiesAndNeverMoreThanTheLimit)
{
    MakeController(10, true);
    StartAndWaitForFirstWave();
    ASSERT_EQ(EnemiesAlive(), 7);
    // Level 10 allows 7 zombies at once out of 13. Three deaths without a tick between them must
    // bring three replacements, giving 7 + 3 = 10 generated; a single replacement per frame would
    // leave gaps.
    Kill(3);
    EXPECT_EQ(EnemiesAlive(), 7);
    runtime.Tick();
    EXPECT_EQ(EnemiesAlive(), 7);
    EXPECT_EQ(controller->LivePeople(), 7);
    EXPECT_EQ(controller->enemyGenerated, 10);
    // Three enemies are still to come, but with seven alive a direct call must add nobody.
    controller->SpawnEnemy();
    EXPECT_EQ(controller->enemyGenerated, 10);
}

TEST_F(SoloMatchScene, ADeathBeforeTheFirstWaveDoesNotLetMoreThanTheLimitIn)
{
    MakeController(0, false);
    controller->gameObject().SetActive(true);
    runtime.Tick();
    // This death is reported while nobody is on the field. It must not add to the four that level
    // 0 allows when the wave arrives.
    controller->OnEnemyDeath();
    RunFor(GameControllerNormalMode::kFirstWaveDelay);
    EXPECT_EQ(EnemiesAlive(), 4);
    EXPECT_EQ(controller->LivePeople(), 4);
}

TEST_F(SoloMatchScene, TheFirstEnemiesTakeDistinctSpawnPointsAndAFourthOnThreePointsReusesOne)
{
    MakeController(0, true, 3);
    controller->gameObject().SetActive(true);
    runtime.Tick();
    RunFor(GameControllerNormalMode::kFirstWaveDelay);
    // Level 0 lets four zombies in at once: three points get one each, then one point a second.
    ASSERT_EQ(controller->enemyGenerated, 4);
    // unusedT counts how often each spawn point was used. It is sorted because the point that is
    // used twice varies.
    std::vector<int> uses = controller->unusedT;
    std::sort(uses.begin(), uses.end());
    EXPECT_EQ(uses, (std::vector<int>{1, 1, 2}));

    // From a fresh count, every call starts its search at a random point and spreads from there.
    for (int round = 0; round < 5; ++round) {
        // These three resets make SpawnEnemy see an empty field with nobody spawned yet, so it
        // brings in four again. The zombies of earlier rounds stay in the scene.
        controller->unusedT.assign(3, 0);
        controller->alreadySpawnEnemyCount = 0;
        controller->livePeople = 0;
        controller->SpawnEnemy();
        uses = controller->unusedT;
        std::sort(uses.begin(), uses.end());
        EXPECT_EQ(uses, (std::vector<int>{1, 1, 2})) << round;
    }
}

TEST_F(SoloMatchScene, ZombiesTakeTheHealthBonusAndTheRouteOfTheirSpawnPoint)
{
    // Level 4 gives six zombies a bonus of 120 on top of 100 health, hence 220. One point gets its
    // group on a child object, the other on itself, so both arrangements are tried in one wave.
    MakeController(4, true, 2);
    engine::GameObject* route = engine::GameObject::Create("Route", controller->enemiesSpwanPosition[0].get());
    route->AddComponent<WaypointGroup>();
    controller->enemiesSpwanPosition[1]->gameObject().AddComponent<WaypointGroup>();
    StartAndWaitForFirstWave();
    ASSERT_EQ(EnemiesAlive(), 6);
    for (CharacterDamage* zombie : Alive<CharacterDamage>()) {
        EXPECT_FLOAT_EQ(zombie->hitPoints, 220.0f);
        EXPECT_FLOAT_EQ(zombie->initialHitPoints, 220.0f);
        const AI* brain = zombie->GetComponent<AI>();
        const bool atFirstPoint = zombie->transform().position() == controller->enemiesSpwanPosition[0]->position();
        // Only a group below the spawn point is a route; the point's own does not count.
        EXPECT_EQ(brain->waypointGroup.get() == route->GetComponent<WaypointGroup>(), atFirstPoint);
    }
}

TEST_F(SoloMatchScene, AZombieThatStartsItsRouteAtNoWaypointIsGivenNone)
{
    // With firstWaypoint 0 the AI gets no group even though its spawn point has a route below it.
    // The template is written before MakeController names it.
    content.Write("Templates/Sleeper.json", R"({ "name": "Sleeper", "layer": 13,
        "components": [ { "type": "CharacterDamage" }, { "type": "AI", "firstWaypoint": 0 } ] })");
    MakeController(0, true, 1, "Templates/Sleeper");
    engine::GameObject::Create("Route", controller->enemiesSpwanPosition[0].get())->AddComponent<WaypointGroup>();
    StartAndWaitForFirstWave();
    // Without this check an empty wave would pass, because the loop below would have nothing to
    // look at.
    ASSERT_FALSE(Alive<AI>().empty());
    for (const AI* brain : Alive<AI>()) EXPECT_FALSE(brain->waypointGroup);
}

TEST_F(SoloMatchScene, WithoutTemplatesOrSpawnPointsTheErrorIsLoggedAndNoEnemyIsMade)
{
    struct Case {
        bool templates;
        int spawnPoints;
        const char* startError; // logged at the start, if any
        const char* spawnError;
    };
    for (const Case& c : {Case{false, 3, "Dont have Emeny object to spwan!", "no enemy templates"},
                          Case{true, 0, nullptr, "no enemy spawn points"}}) {
        // A fresh capture for each case keeps the messages of one case from satisfying the next.
        engine::LogCapture log;
        MakeController(2, false, c.spawnPoints);
        // Missing templates are reported at the start and again when spawning; missing spawn
        // points are expected only at spawning. In neither case does the match end, although no
        // enemy can come.
        if (!c.templates) controller->enemiesObjects.clear();
        StartAndWaitForFirstWave();
        RunFor(0.1f);
        if (c.startError) {
            EXPECT_TRUE(log.Contains(c.startError));
        }
        EXPECT_TRUE(log.Contains(c.spawnError)) << c.spawnError;
        EXPECT_EQ(EnemiesAlive(), 0);
        EXPECT_EQ(controller->enemyGenerated, 0);
        EXPECT_EQ(controller->curStatu, GameStatu::INGAME);
        engine::Object::Destroy(&controller->gameObject());
        runtime.Tick();
    }
}

TEST_F(SoloMatchScene, MissingSpawnPointsAndTemplatesAreSkippedWithAnError)
{
    engine::LogCapture log;
    MakeController(0, false, 2);
    // The destroyed point keeps its place in the list, so the remaining one is still index 1 and
    // its count is read from unusedT[1].
    engine::Object::Destroy(&controller->enemiesSpwanPosition[0]->gameObject());
    controller->playerSpawnPosition.clear();
    StartAndWaitForFirstWave();
    EXPECT_TRUE(log.Contains("no player spawn point"));
    // Every enemy of the wave comes in at the one point that is left.
    EXPECT_EQ(EnemiesAlive(), 4);
    EXPECT_EQ(controller->unusedT[1], 4);

    // The list is not empty but holds a prefab without content. The death is then not made up for:
    // three stay alive and enemyGenerated remains at 4.
    controller->enemiesObjects = {engine::Prefab()};
    Kill();
    runtime.Tick();
    EXPECT_TRUE(log.Contains("an enemy template is missing"));
    EXPECT_EQ(EnemiesAlive(), 3);
    EXPECT_EQ(controller->enemyGenerated, 4);
}

TEST_F(SoloMatchScene, NoEnemyComesOnceTheMatchHasEnded)
{
    MakeController(1, false);
    controller->gameObject().SetActive(true);
    runtime.Tick();
    // The player dies for good before the first wave: the wave never comes.
    player->activeDie = true;
    runtime.Tick();
    EXPECT_EQ(controller->curStatu, GameStatu::FAILD);
    RunFor(GameControllerNormalMode::kFirstWaveDelay);
    EXPECT_EQ(controller->enemyGenerated, 0);

    // Deaths reported after the end bring no one either.
    controller->livePeople = 2;
    // During a match a death with only two alive would bring in replacements; after FAILD it must
    // not.
    controller->OnEnemyDeath();
    EXPECT_EQ(controller->enemyGenerated, 0);
    EXPECT_EQ(EnemiesAlive(), 0);
}

TEST_F(SoloMatchScene, ALossShowsTheBannerAfterOneSecondAndTheResultsFourSecondsLater)
{
    MakeController(2, false);
    StartAndWaitForFirstWave();
    player->activeDie = true;
    runtime.Tick();
    ASSERT_EQ(controller->curStatu, GameStatu::FAILD);
    // Times count from the end of the match: no banner at 0.9 s, banner at 1.1 s, no results at
    // 3.9 s, results at 4.1 s. The results thus open about three seconds after the banner.
    RunFor(0.9f);
    EXPECT_FALSE(hud->loseEffect->activeSelf());
    RunFor(0.2f);
    EXPECT_TRUE(hud->loseEffect->activeSelf());
    EXPECT_FALSE(hud->winEffect->activeSelf());
    RunFor(2.8f);
    EXPECT_FALSE(results->gameObject().activeSelf());
    RunFor(0.2f);
    EXPECT_FALSE(hud->loseEffect->activeSelf());
    EXPECT_TRUE(results->gameObject().activeSelf());
    EXPECT_TRUE(results->gameEndValueSet);
    EXPECT_FALSE(results->isSuccess);
    EXPECT_TRUE(controller->finishStepDone);
    // The event carries the level that was played. After a loss neither the stored level nor the
    // selected one moves, but the match still counts in both play counters.
    EXPECT_EQ(events, (std::vector<std::string>{"level_up character=NormalMap3 level=2"}));
    EXPECT_EQ(ArchiveData::GetInstance().GetMapLevel("NormalMap3"), 0);
    EXPECT_EQ(GameConst::GetInstance().currentNormalMapLevel, 2);
    EXPECT_EQ(boot->playTimes, 1);
    EXPECT_EQ(boot->alreadyPlayTimes, 1);
}

TEST_F(SoloMatchScene, AFrameInWhichTheLastEnemyDiesAndThePlayerIsDeadForGoodIsAWin)
{
    MakeController(0, false);
    StartAndWaitForFirstWave();
    // Level 0 has six enemies, so five deaths leave one. The last kill and the player's final
    // death then happen before the same tick, and the win has to take precedence.
    while (controller->enemyDeathCounter < 5) {
        Kill();
        runtime.Tick();
    }
    Kill();
    player->activeDie = true;
    runtime.Tick();
    EXPECT_EQ(controller->curStatu, GameStatu::SUCCESS);
    RunFor(4.1f);
    EXPECT_TRUE(results->isSuccess);
}

TEST_F(SoloMatchScene, AWinStoresTheNextLevelOnlyWhenItIsHigherAndStopsAtTheLastLevel)
{
    struct Case {
        int level;
        int storedBefore;
        int storedAfter;
        int selectedAfter;
    };
    // The selection moves on by one after a win, up to 20, while the stored level only ever rises.
    // Winning level 3 with 8 stored selects 4 and keeps 8; winning level 4 with 2 stored raises it
    // to 5.
    for (const Case& c : {Case{0, 0, 1, 1}, Case{4, 2, 5, 5}, Case{3, 8, 8, 4}, Case{19, 19, 20, 20}, Case{20, 20, 20, 20}}) {
        ArchiveData::GetInstance().SetMapLevel("NormalMap3", c.storedBefore);
        MakeController(c.level, true);
        controller->enemiesCount = 0; // as if every enemy had already come and died
        controller->gameObject().SetActive(true);
        runtime.Tick();
        // Set again after the first tick, since starting the match may work out the count from the
        // level. With none to come and none alive, the match is won without a fight.
        controller->enemiesCount = 0;
        RunFor(4.1f);
        ASSERT_TRUE(controller->finishStepDone) << c.level;
        EXPECT_EQ(ArchiveData::GetInstance().GetMapLevel("NormalMap3"), c.storedAfter) << c.level;
        EXPECT_EQ(GameConst::GetInstance().currentNormalMapLevel, c.selectedAfter) << c.level;
        engine::Object::Destroy(&controller->gameObject());
        runtime.Tick();
    }
}

TEST_F(SoloMatchScene, WinningTheFifthLevelReportsProgressOnceAndTheThirdMatchOffersTheRating)
{
    struct Case {
        int level;
        bool won;
        std::vector<std::string> events;
        int prompts; // rating prompts opened so far
    };
    // PassLevel_5 comes with winning level 5, not with winning level 4 or losing level 5. The
    // third match is a loss and still offers the rating, so the offer depends on the number of
    // matches and not on the result. Later matches leave the prompt count at 1.
    const std::vector<Case> cases = {
        {4, true, {"level_up character=NormalMap3 level=4"}, 0},
        {5, true, {"level_up character=NormalMap3 level=5", "PassLevel_5"}, 0},
        {5, false, {"level_up character=NormalMap3 level=5"}, 1},
        {6, true, {"level_up character=NormalMap3 level=6"}, 1},
        {6, true, {"level_up character=NormalMap3 level=6"}, 1},
        {6, true, {"level_up character=NormalMap3 level=6"}, 1},
    };
    for (const Case& c : cases) {
        events.clear();
        MakeController(c.level, false);
        controller->gameObject().SetActive(true);
        runtime.Tick();
        if (c.won) controller->enemiesCount = 0;
        else player->activeDie = true;
        RunFor(4.05f);
        // By now the results step has counted this match, so the flag is expected from the third
        // one on. The short run after it gives the prompt time to open.
        EXPECT_EQ(ArchiveData::GetInstance().GetIsRateUsFiveStars(), boot->playTimes >= 3);
        RunFor(0.1f);
        ASSERT_TRUE(controller->finishStepDone);
        EXPECT_EQ(events, c.events) << c.level;
        EXPECT_EQ(promptsOpened, c.prompts) << boot->playTimes;
        // The same player serves all cases; left dead for good, it would lose the next match at
        // once.
        player->activeDie = false;
        engine::Object::Destroy(&controller->gameObject());
        runtime.Tick();
    }
    EXPECT_EQ(boot->playTimes, 6);
    EXPECT_EQ(ArchiveData::GetInstance().GetLocalArchiveData("FirebasePassLevel", 0), 1);
}

TEST_F(SoloMatchScene, TheRatingPromptIsNotOfferedAgainOnceShown)
{
    // The third match would normally open the prompt. The flag already stored has to prevent that,
    // while the match is still counted.
    ArchiveData::GetInstance().SetIsRateUsFiveStars(1);
    boot->playTimes = 2;
    MakeController(0, false);
    controller->gameObject().SetActive(true);
    runtime.Tick();
    controller->enemiesCount = 0;
    RunFor(4.5f);
    EXPECT_EQ(boot->playTimes, 3);
    EXPECT_EQ(promptsOpened, 0);
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

TEST_F(SoloMatchScene, ARevivedPlayerComesBackActiveTargetableAndStanding)
{
    auto* walker = player->gameObject().AddComponent<FPSRigidBodyWalker>();
    player->gameObject().AddComponent<TargetScript>();
    engine::GameObject::Create("AI Controller")->AddComponent<ControllerScript>();
    engine::GameObject::Create("Controls")->AddComponent<ChangeControlMotion>();
    MakeController(0, false);
    StartAndWaitForFirstWave();
    player->gameObject().SetActive(false);
    walker->crouched = true;
    // Counted while the player is inactive, so the one extra target after RespawnPlayer is the
    // player being put back on the list.
    const std::size_t targets = ControllerScript::currentController->GetCurrentTargets().size();
    controller->RespawnPlayer();
    EXPECT_TRUE(player->gameObject().activeSelf());
    EXPECT_FALSE(walker->crouched);
    EXPECT_EQ(ControllerScript::currentController->GetCurrentTargets().size(), targets + 1);
}

TEST_F(SoloMatchScene, TheMatchMusicFollowsTheAudioServicesMusicSwitchWhileTheControllerIsActive)
{
    engine::GameObject* service = engine::GameObject::Create("Audio");
    // The child source has to exist before AudioManager is added, because _musicAudioSource is
    // used right afterwards.
    engine::GameObject::Create("AudioSource_Music", &service->transform())->AddComponent<engine::AudioSource>();
    auto* audio = service->AddComponent<AudioManager>();
    audio->_isMusicVolumeOn = false;
    audio->_isSoundVolumeOn = false;
    audio->_musicAudioSource->mute = true;

    MakeController(0, false);
    auto* music = controller->gameObject().AddComponent<engine::AudioSource>();
    controller->bgMusicSource = music;
    controller->ac_Start = std::make_shared<const engine::AudioClip>("start", 1, 48000, std::vector<float>(4800, 0.0f));
    StartAndWaitForFirstWave();
    // Starting the match unmutes the service's source even with the switch off; the switch decides
    // only about the controller's own source.
    EXPECT_FALSE(audio->_musicAudioSource->mute);
    EXPECT_TRUE(music->mute);

    audio->_isMusicVolumeOn = true;
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnMusicChanged);
    EXPECT_FALSE(music->mute);
    controller->gameObject().SetActive(false);
    // The switch goes off while the controller is inactive. If it were still listening, the event
    // would mute its music.
    audio->_isMusicVolumeOn = false;
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnMusicChanged);
    EXPECT_FALSE(music->mute);
}

} // namespace
} // namespace game::testing
