/*
 * Runs team battles and free-for-alls against the battle controller, from choosing fighters to the
 * results. Activating the controller sets up the records and spawn points, the first tick draws
 * the templates, and the fighters appear after kFirstSpawnDelay. Id 0 is the player; in a team
 * battle 1 to 3 are team-mates and 4 to 7 enemies, and the id also serves as index into
 * all_players and as name of the body. Kills feed the scores, a later tick decides the match, and
 * fallen fighters return after a delay. Loops switch off and destroy one battle before building
 * the next.
 */
#include "BattleScene.h"

#include "engine/audio/AudioSource.h"
#include "game/enemies/ControllerScript.h"
#include "game/events/EventDispatcher.h"
#include "game/events/EventStringEnum.h"
#include "game/frontend/AudioManager.h"
#include "game/enemies/TargetScript.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace game::testing {
namespace {

EventManager& Events()
{
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

TEST(BattleDifficulty, StoredWinsRaiseTheBonusesButNeverBelowTheConfiguredOnes)
{
    struct Case {
        int level;
        float configured;
        float health;
        float shields;
    };
    // Below six wins the configured bonus holds; the first wins past it would have made fighters
    // weaker than at no wins at all (2.5 and 5 at six wins against 10 and 10).
    for (const Case& c : {Case{0, 10, 10, 10}, Case{5, 10, 10, 10}, Case{6, 10, 10, 10}, Case{7, 10, 10, 10},
                          Case{9, 10, 10, 20}, Case{10, 10, 12.5f, 25}, Case{25, 10, 50, 100}, Case{45, 10, 100, 100},
                          Case{1000, 10, 100, 100}, Case{7, 0, 5, 10}, Case{3, 0, 0, 0}}) {
        EXPECT_FLOAT_EQ(GameController::HealthBonusForLevel(c.level, c.configured), c.health) << c.level;
        EXPECT_FLOAT_EQ(GameController::ShieldBonusForLevel(c.level, c.configured), c.shields) << c.level;
    }
}

using BattleTest = BattleScene;

TEST_F(BattleTest, TheFormDecidesTheFighterCountSpawnPointsAndTemplatesWithoutRepetition)
{
    struct Case {
        bool teamMode;
        int character;
        int fighters;
        const char* mates;
        const char* enemies;
    };
    // The player's character picks the halves: light characters play with the first half of the
    // good list against the second half of the bad one, the others the other way round.
    for (const Case& c : {Case{true, 0, 8, "Good0-3", "Bad4-7"}, Case{true, 2, 8, "Good0-3", "Bad4-7"},
                          Case{true, 3, 8, "Good4-7", "Bad0-3"}, Case{false, 0, 6, "", "Solo0-4"}}) {
        // Stored before the battle is built, because the character decides which halves are drawn
        // from. Characters 0 and 2 get the first good half, character 3 the second.
        ArchiveData::GetInstance().SetFirstCharacterIndex(c.character);
        MakeBattle(c.teamMode);
        battle->gameObject().SetActive(true);
        EXPECT_EQ(GameConfig::currentPlayerCount, c.fighters);
        EXPECT_EQ(battle->spawnPosition.size(), static_cast<std::size_t>(c.fighters));
        ASSERT_EQ(battle->all_players.size(), static_cast<std::size_t>(c.fighters));
        runtime.Tick();
        // The player has a record in all_players but needs no template, so nowObjects is one
        // shorter: 7 in a team battle, 5 in a free-for-all. Team-mates come first in it, then
        // enemies.
        ASSERT_EQ(battle->nowObjects.size(), static_cast<std::size_t>(c.fighters - 1));

        // Collects the template names at positions first up to but not including last. The set
        // merges equal names, so a repeated template shows as a smaller size.
        auto drawnNames = [&](int first, int last) {
            std::set<std::string> drawn;
            for (int i = first; i < last; ++i) drawn.insert(battle->nowObjects[static_cast<std::size_t>(i)].asset().root.Find("name")->AsString());
            return drawn;
        };
        // Expands a short form such as "Good0-3": the last three characters are the span, what
        // precedes them is the prefix, giving Good0, Good1, Good2 and Good3. Both ends must be
        // single digits; an empty text gives an empty set.
        auto range = [](const std::string& span) {
            std::set<std::string> names;
            if (span.empty()) return names;
            const std::string kind = span.substr(0, span.size() - 3);
            for (char i = span[span.size() - 3]; i <= span.back(); ++i) names.insert(kind + i);
            return names;
        };
        // Eight fighters make sides of four, and the player fills one place, which leaves three
        // mates. They are drawn from four templates, so one goes unused and the names can only be
        // checked as a subset.
        const int mates = c.teamMode ? c.fighters / 2 - 1 : 0;
        const std::set<std::string> drawnMates = drawnNames(0, mates);
        EXPECT_EQ(drawnMates.size(), static_cast<std::size_t>(mates)) << "a team-mate template was drawn twice";
        const std::set<std::string> allowedMates = range(c.mates);
        EXPECT_TRUE(std::includes(allowedMates.begin(), allowedMates.end(), drawnMates.begin(), drawnMates.end()));
        // Every enemy template of the half is drawn once: there are exactly as many as enemies.
        EXPECT_EQ(drawnNames(mates, c.fighters - 1), range(c.enemies));
        battle->gameObject().SetActive(false);
        engine::Object::Destroy(&battle->gameObject());
        runtime.Tick();
    }
}

TEST_F(BattleTest, ATemplateListTooShortForItsDrawRepeatsTemplatesAndSaysSo)
{
    engine::LogCapture log;
    MakeBattle(false);
    battle->soloObjects = Templates("Solo", 2);
    StartAndPlaceFighters();
    EXPECT_TRUE(log.Contains("the template list soloObjects holds 2 templates for 5 fighters; some repeat"));
    // Five opponents share two templates, and still every one of them must have a body.
    for (int id = 1; id < 6; ++id) EXPECT_NE(Body(id), nullptr) << id;
}

TEST_F(BattleTest, TeamMatesTakeThePointsAfterThePlayersInTheirHalfAndEnemiesTheOtherHalf)
{
    // Placement is random, so several seeds are tried to reach different player points.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        engine::Random::InitState(seed);
        MakeBattle(true);
        StartAndPlaceFighters();
        const int playerPoint = SpawnIndexOf(player->gameObject());
        ASSERT_GE(playerPoint, 0);
        ASSERT_LT(playerPoint, 4);
        std::set<int> enemyPoints;
        for (int id = 1; id < 8; ++id) {
            engine::GameObject* body = Body(id);
            ASSERT_NE(body, nullptr) << id;
            EXPECT_EQ(body->name(), std::to_string(id));
            EXPECT_EQ(body->GetComponent<GunScript>()->targetId, id);
            EXPECT_FALSE(battle->all_players[static_cast<std::size_t>(id)].name.empty());
            // Mates continue from the player's point and wrap round within the first four: with
            // the player at 2, fighters 1, 2 and 3 stand at 3, 0 and 1.
            if (id < 4) EXPECT_EQ(SpawnIndexOf(*body), (playerPoint + id) % 4) << "seed " << seed << ", fighter " << id;
            else enemyPoints.insert(SpawnIndexOf(*body));
            // The bonuses come on top of the template's 100 health and 25 shields.
            EXPECT_FLOAT_EQ(body->GetComponent<HealthScript>()->health, 110.0f);
            EXPECT_FLOAT_EQ(body->GetComponent<HealthScript>()->maxShields, 35.0f);
        }
        // Four enemies and four different points mean that no point of their half is shared.
        EXPECT_EQ(enemyPoints, (std::set<int>{4, 5, 6, 7})) << "seed " << seed;
        battle->gameObject().SetActive(false);
        engine::Object::Destroy(&battle->gameObject());
        runtime.Tick();
    }
}

TEST_F(BattleTest, EachFormReadsItsOwnStoredWinsForTheFightersBonus)
{
    struct Case {
        bool teamMode;
        float health;
        float shields;
    };
    // Both counts are stored up front, so reading the wrong one would give the other row's
    // numbers. 45 wins add 100 to each value: 100 + 100 and 25 + 100. Nine wins add 10 health and
    // 20 shields: 110 and 45.
    ArchiveData::GetInstance().SetMapLevel("TeamMode", 45);
    ArchiveData::GetInstance().SetMapLevel("SoloMode", 9);
    for (const Case& c : {Case{true, 200, 125}, Case{false, 110, 45}}) {
        MakeBattle(c.teamMode);
        StartAndPlaceFighters();
        const HealthScript* health = Body(1)->GetComponent<HealthScript>();
        EXPECT_FLOAT_EQ(health->health, c.health) << c.teamMode;
        EXPECT_FLOAT_EQ(health->maxShields, c.shields) << c.teamMode;
        battle->gameObject().SetActive(false);
        engine::Object::Destroy(&battle->gameObject());
        runtime.Tick();
    }
}

TEST_F(BattleTest, AMapWithMoreSpawnPointsThanFightersStillKeepsTheSidesApart)
{
    MakeBattle(true);
    // Four extra points make twelve, so the halves now meet at 6 and not at 4. The positions 32 to
    // 44 along x keep the extra points apart from one another.
    for (int i = 8; i < 12; ++i) {
        engine::GameObject* spawn = engine::GameObject::Create(fmt::format("Extra{}", i));
        spawn->transform().SetPosition(glm::vec3(static_cast<float>(i) * 4.0f, 0.0f, 0.0f));
        battle->teamSpawnPosition.emplace_back(&spawn->transform());
    }
    StartAndPlaceFighters();
    EXPECT_LT(SpawnIndexOf(player->gameObject()), 6);
    for (int id = 1; id < 8; ++id) {
        const int point = SpawnIndexOf(*Body(id));
        if (id < 4) EXPECT_LT(point, 6) << id;
        else EXPECT_GE(point, 6) << id;
    }
}

TEST_F(BattleTest, TeamKillsCountForTheKillersSideAndTheClockDecidesWithATieForThePlayer)
{
    struct Case {
        int playerSideKills;
        int enemySideKills;
        GameStatu result;
    };
    for (const Case& c : {Case{10, 10, GameStatu::SUCCESS}, Case{11, 10, GameStatu::SUCCESS},
                          Case{9, 10, GameStatu::FAILD}, Case{0, 0, GameStatu::SUCCESS}}) {
        MakeBattle(true);
        StartAndPlaceFighters();
        // The killer comes first, then the fallen, then the number of kills. Fighter 2 scores for
        // the player's side and fighter 5 for the other.
        Kills(2, 5, c.playerSideKills);
        Kills(5, 2, c.enemySideKills);
        EXPECT_EQ(battle->team1Kills, c.playerSideKills);
        EXPECT_EQ(battle->team2Kills, c.enemySideKills);
        EXPECT_EQ(battle->all_players[2].kills, c.playerSideKills);
        EXPECT_EQ(battle->all_players[5].deaths, c.playerSideKills);
        if (c.playerSideKills + c.enemySideKills > 0) {
            // The feed's one line shows the first kill.
            EXPECT_TRUE(feedLine->gameObject().activeSelf());
            // The player's side scores first in each row where it scores at all, so the first kill
            // is normally that of fighter 5.
            EXPECT_NE(feedLine->dieName->text.find(battle->all_players[c.playerSideKills ? 5 : 2].name), std::string::npos);
        }

        // The match clock already runs while the fighters are being placed, so that delay is taken
        // off. This stops 0.1 s before the end, where GetTimeLeft still says 1; the next 0.2 s
        // cross it.
        RunFor(static_cast<float>(battle->totalGameTime) - GameController::kFirstSpawnDelay - 0.1f);
        EXPECT_EQ(battle->curStatu, GameStatu::INGAME);
        EXPECT_EQ(battle->GetTimeLeft(), 1);
        RunFor(0.2f);
        EXPECT_EQ(battle->curStatu, c.result);
        EXPECT_EQ(battle->GetTimeLeft(), 0);
        battle->gameObject().SetActive(false);
        engine::Object::Destroy(&battle->gameObject());
        runtime.Tick();
    }
}

TEST_F(BattleTest, TheFinishShowsTheBannerThenTheResultsAndCountsTheMatchOfferingARatingOnTheThird)
{
    // Two matches already counted make this the third, the one that offers the rating.
    boot->playTimes = 2;
    MakeBattle(true);
    StartAndPlaceFighters();
    // One enemy kill is enough for a loss on time, since a level score would go to the player.
    Kills(5, 0);
    // Placing the fighters has already used part of the match, so this full length runs past the
    // end. The two waits below are wide enough to allow for that.
    RunFor(static_cast<float>(battle->totalGameTime));
    ASSERT_EQ(battle->curStatu, GameStatu::FAILD);

    RunFor(2.0f);
    EXPECT_FALSE(player->gameObject().activeSelf());
    EXPECT_TRUE(hud->loseEffect->activeSelf());
    EXPECT_FALSE(battleResults->gameObject().activeSelf());
    RunFor(3.0f);
    EXPECT_FALSE(hud->loseEffect->activeSelf());
    EXPECT_TRUE(battleResults->gameObject().activeSelf());
    EXPECT_TRUE(battleResults->gameEndValueSet);
    EXPECT_FALSE(battleResults->isSuccess);
    EXPECT_TRUE(battle->finishStepDone);
    EXPECT_EQ(boot->playTimes, 3);
    EXPECT_EQ(boot->alreadyPlayTimes, 1);
    RunFor(0.2f);
    EXPECT_EQ(promptsOpened, 1);
    EXPECT_EQ(ArchiveData::GetInstance().GetIsRateUsFiveStars(), 1);
}

TEST_F(BattleTest, AFreeForAllIsWonOnATieAtFifteenLostWhenAnotherGetsThereFirstAndGoesOnPastTheClock)
{
    struct Case {
        int playerKills;
        int otherKills;
        GameStatu result;
    };
    // Fifteen kills are the limit. In the 15:15 row the other fighter gets there first, but the
    // player follows before the tick that decides, and the tie goes to the player. At 14:15 the
    // player is too late, and at 14:14 nobody has won.
    for (const Case& c : {Case{15, 15, GameStatu::SUCCESS}, Case{15, 3, GameStatu::SUCCESS},
                          Case{14, 15, GameStatu::FAILD}, Case{14, 14, GameStatu::INGAME}}) {
        MakeBattle(false);
        StartAndPlaceFighters();
        // Short of the limit both, then the other, then the player, reaches it.
        Kills(3, 1, std::min(c.otherKills, 14));
        Kills(0, 4, std::min(c.playerKills, 14));
        // Both have at most 14 by now. What remains is nothing or the one kill that reaches the
        // limit.
        Kills(3, 1, c.otherKills - std::min(c.otherKills, 14));
        Kills(0, 4, c.playerKills - std::min(c.playerKills, 14));
        // In a free-for-all team1Kills holds the player's own kills and team2Kills the best score
        // of anyone, the player included: at 15:3 both are 15.
        EXPECT_EQ(battle->team1Kills, c.playerKills);
        EXPECT_EQ(battle->team2Kills, std::max(c.playerKills, c.otherKills));
        runtime.Tick();
        EXPECT_EQ(battle->curStatu, c.result) << c.playerKills << ":" << c.otherKills;
        if (c.result == GameStatu::INGAME) {
            // Well past the full time the match has to be still running, with the displayed time
            // held at zero.
            RunFor(static_cast<float>(battle->totalGameTime) + 10.0f);
            EXPECT_EQ(battle->curStatu, GameStatu::INGAME) << "the clock ends no free-for-all";
            EXPECT_EQ(battle->GetTimeLeft(), 0);
        }
        battle->gameObject().SetActive(false);
        engine::Object::Destroy(&battle->gameObject());
        runtime.Tick();
    }
}

TEST_F(BattleTest, ThePlayersWinningKillPlaysInSlowMotionAndLaterKillsChangeNothing)
{
    MakeBattle(false);
    StartAndPlaceFighters();
    // Fourteen kills are one short of the limit, so slow motion must not have begun yet.
    Kills(0, 2, 14);
    EXPECT_FALSE(player->bulletTimeActive);
    Kills(0, 2);
    EXPECT_TRUE(player->bulletTimeActive);
    runtime.Tick();
    ASSERT_EQ(battle->curStatu, GameStatu::SUCCESS);

    // What the results show is the score that decided the match.
    Kills(3, 0, 20);
    EXPECT_EQ(battle->all_players[3].kills, 0);
    EXPECT_EQ(battle->team2Kills, 15);
    EXPECT_TRUE(battle->IsMaxKiller());
}

TEST_F(BattleTest, ADeadFighterComesBackInItsHalfUnderTheSameNameAndScore)
{
    MakeBattle(true);
    StartAndPlaceFighters();
    // Each kills the other once, so both leave a score behind and both are due to return.
    Kills(6, 2);
    Kills(2, 6);
    engine::GameObject* before = Body(6);
    const std::string name = battle->all_players[6].name;
    // The old body stays in place until the delay is over; only then does another object take over
    // the id.
    RunFor(GameController::kRespawnDelay - 0.1f);
    EXPECT_EQ(Body(6), before);
    RunFor(0.2f);
    engine::GameObject* after = Body(6);
    ASSERT_NE(after, before);
    ASSERT_NE(after, nullptr);
    EXPECT_GE(SpawnIndexOf(*after), 4);
    EXPECT_EQ(after->name(), "6");
    EXPECT_EQ(battle->all_players[6].name, name);
    // Scores live in the record under the id and not on the body, so they outlast the change of
    // bodies. Health, shields and grenades, by contrast, are those of a newly equipped fighter.
    EXPECT_EQ(battle->all_players[6].kills, 1);
    EXPECT_EQ(battle->all_players[6].deaths, 1);
    auto* health = after->GetComponent<HealthScript>();
    EXPECT_FLOAT_EQ(health->health, 110.0f);
    EXPECT_FLOAT_EQ(health->shields, 35.0f);
    auto* gun = after->GetComponent<GunScript>();
    EXPECT_EQ(gun->targetId, 6);
    EXPECT_EQ(gun->throwGrenadeTimes, 2);
    EXPECT_LT(SpawnIndexOf(*Body(2)), 4);
}

TEST_F(BattleTest, ADeathWithoutAnAttackerScoresNothingButTheFighterStillComesBack)
{
    MakeBattle(false);
    StartAndPlaceFighters();
    engine::GameObject* before = Body(3);
    // Here the fallen fighter comes first and the attacker second, the reverse of Kills. An
    // attacker of -1 means that nobody caused the death; then not even the victim's death count
    // goes up.
    battle->OnEnemyDeath(3, -1, KillType::Melee);
    EXPECT_EQ(battle->all_players[3].deaths, 0);
    EXPECT_EQ(battle->team1Kills + battle->team2Kills, 0);
    EXPECT_FALSE(feedLine->gameObject().activeSelf()) << "a death nobody caused has no kill-feed line";
    RunFor(GameController::kRespawnDelay + 0.1f);
    ASSERT_NE(Body(3), nullptr);
    EXPECT_NE(Body(3), before) << "a fighter that fell must return, or the free-for-all may never reach its limit";
}

TEST_F(BattleTest, KillingOneselfIsADeathWithoutAKill)
{
    MakeBattle(false);
    StartAndPlaceFighters();
    // Fifteen deaths by one's own hand would reach the limit if they counted as kills. Only the
    // deaths may be recorded, and the match has to go on.
    Kills(4, 4, 15);
    EXPECT_EQ(battle->all_players[4].kills, 0);
    EXPECT_EQ(battle->all_players[4].deaths, 15);
    runtime.Tick();
    EXPECT_EQ(battle->curStatu, GameStatu::INGAME);
}

TEST_F(BattleTest, ThePlayerReturnsInItsHalfProtectedForThreeSeconds)
{
    engine::GameObject::Create("AI Controller")->AddComponent<ControllerScript>();
    auto* target = player->gameObject().AddComponent<TargetScript>();
    MakeBattle(true);
    StartAndPlaceFighters();
    // The player is taken off the target list before the count, so the increase by one later on
    // comes from the respawn.
    target->RemoveThisTargetFromPLay();
    const std::size_t targets = ControllerScript::currentController->GetCurrentTargets().size();
    player->gameObject().SetActive(false);
    // Moved far away from the spawn points, so finding the player at one of them shows that
    // RespawnPlayer placed it there.
    player->transform().SetPosition(glm::vec3(100.0f));

    battle->RespawnPlayer();
    const int point = SpawnIndexOf(player->gameObject());
    EXPECT_GE(point, 0);
    EXPECT_LT(point, 4);
    RunFor(0.2f);
    EXPECT_TRUE(player->gameObject().activeSelf());
    EXPECT_TRUE(player->isGodMode);
    EXPECT_TRUE(godManEffect->activeSelf());
    EXPECT_EQ(ControllerScript::currentController->GetCurrentTargets().size(), targets + 1);
    // Together with the 0.2 s already run this goes just past the end of the protection, when both
    // the flag and the effect must be off.
    RunFor(GameController::kGodModeLength);
    EXPECT_FALSE(player->isGodMode);
    EXPECT_FALSE(godManEffect->activeSelf());
}

TEST_F(BattleTest, ScoreboardsSortBySideAndKillsAndTheClockNeverShowsBelowZero)
{
    MakeBattle(true);
    StartAndPlaceFighters();
    // The kills give fighter 1 four, fighter 7 three and fighter 3 two, and the player none. So 1
    // leads its side and the whole list, 7 leads the enemies, and the player is not the best
    // killer.
    Kills(3, 5, 2);
    Kills(1, 6, 4);
    Kills(7, 0, 3);
    const std::vector<PlayerData>& mates = battle->GetTeam1Info();
    ASSERT_EQ(mates.size(), 4u);
    EXPECT_EQ(mates[0].id, 1);
    EXPECT_EQ(mates[1].id, 3);
    const std::vector<PlayerData>& enemies = battle->GetTeam2Info();
    ASSERT_EQ(enemies.size(), 4u);
    EXPECT_EQ(enemies[0].id, 7);
    EXPECT_TRUE(std::all_of(enemies.begin(), enemies.end(), [](const PlayerData& r) { return r.id >= 4; }));
    EXPECT_EQ(battle->GetSoloInfo().size(), 8u);
    EXPECT_EQ(battle->GetSoloInfo().front().id, 1);
    EXPECT_FALSE(battle->IsMaxKiller());

    // Written directly to stand for a clock that has run past its end; the stored value may be
    // negative, the displayed one not.
    battle->timeLeft = -3;
    EXPECT_EQ(battle->GetTimeLeft(), 0);
}

TEST_F(BattleTest, NamesComeFromTheListOrArePlayerAndTwoNumbers)
{
    MakeBattle(true);
    battle->gameObject().SetActive(true);
    ASSERT_EQ(battle->botNameList.size(), 45u);
    int fromList = 0;
    for (int i = 0; i < 200; ++i) {
        const std::string name = battle->GotRandomName();
        if (std::find(battle->botNameList.begin(), battle->botNameList.end(), name) != battle->botNameList.end()) {
            ++fromList;
            continue;
        }
        // A made-up name is "Player" and two numbers from 10 to 99, such as Player4217, which
        // makes ten characters. The first digit of each number is at index 6 and 8, so neither may
        // be zero.
        ASSERT_EQ(name.size(), 10u) << name;
        EXPECT_EQ(name.substr(0, 6), "Player");
        EXPECT_TRUE(std::all_of(name.begin() + 6, name.end(), [](char c) { return std::isdigit(c); })) << name;
        EXPECT_NE(name[6], '0');
        EXPECT_NE(name[8], '0');
    }
    // If both kinds are equally likely, about 100 of 200 names come from the list. The limits lie
    // 40 to either side, far beyond ordinary chance, so no seed has to be set.
    EXPECT_GT(fromList, 60);
    EXPECT_LT(fromList, 140);
}

TEST_F(BattleTest, OnlyTheEnemySideIsThePlayersEnemyInATeamBattleAndEverybodyElseInAFreeForAll)
{
    MakeBattle(true);
    battle->gameObject().SetActive(true);
    for (int id : {0, 1, 3}) EXPECT_FALSE(battle->IsEnemyOfPlayer(id)) << id;
    for (int id : {4, 7}) EXPECT_TRUE(battle->IsEnemyOfPlayer(id)) << id;
    // An object is judged by the id in its name; a name that is no number belongs to no fighter
    // and is not an enemy.
    EXPECT_FALSE(battle->IsEnemyOfPlayer(*engine::GameObject::Create("Sergeant")));
    EXPECT_TRUE(battle->IsEnemyOfPlayer(*engine::GameObject::Create("5")));
    // Switching the form on the running battle turns the mates 1 and 3 into enemies, while the
    // player stays no enemy of itself.
    battle->IsTeamMode = false;
    for (int id : {1, 3, 5}) EXPECT_TRUE(battle->IsEnemyOfPlayer(id)) << id;
    EXPECT_FALSE(battle->IsEnemyOfPlayer(0));
}

TEST_F(BattleTest, TheBattleMusicFollowsTheAudioServicesMusicSwitchWhileTheControllerIsActive)
{
    engine::GameObject* service = engine::GameObject::Create("Audio");
    engine::GameObject::Create("AudioSource_Music", &service->transform())->AddComponent<engine::AudioSource>();
    auto* audio = service->AddComponent<AudioManager>();
    audio->_isMusicVolumeOn = false;
    audio->_musicAudioSource->mute = true;

    MakeBattle(true);
    auto* music = battle->gameObject().AddComponent<engine::AudioSource>();
    battle->bgMusicSource = music;
    StartAndPlaceFighters();
    EXPECT_FALSE(audio->_musicAudioSource->mute);
    EXPECT_TRUE(music->mute);

    // The switch has not changed, so the music must stay muted: the handler follows the switch and
    // does not simply flip the source at each event.
    Events().TriggerEvent(EventStringEnum::OnMusicChanged);
    EXPECT_TRUE(music->mute);
    audio->_isMusicVolumeOn = true;
    Events().TriggerEvent(EventStringEnum::OnMusicChanged);
    EXPECT_FALSE(music->mute);
    // Switched off before the setting changes; the music staying audible afterwards shows that the
    // event no longer reached the controller.
    battle->gameObject().SetActive(false);
    audio->_isMusicVolumeOn = false;
    Events().TriggerEvent(EventStringEnum::OnMusicChanged);
    EXPECT_FALSE(music->mute) << "an inactive controller no longer listens";
}

} // namespace
} // namespace game::testing
