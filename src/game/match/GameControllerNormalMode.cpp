/*
 * Runs a solo match from Start to the results. Start places the player, derives the wave's numbers
 * from the level and launches a delayed first call of SpawnEnemy; after that, OnEnemyDeath calls
 * it again whenever a death leaves room. Update polls CheckGameEnd while curStatu is INGAME, and
 * the first verdict hands over to the OnFinishStep routine. The parts share a few counters:
 * created and dead enemies decide the win, while spawned and living ones decide how many may still
 * come in.
 */
#include "game/match/GameControllerNormalMode.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonError.h"
#include "game/archive/ArchiveData.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/TargetScript.h"
#include "game/enemies/WaypointGroup.h"
#include "game/events/EventDispatcher.h"
#include "game/events/EventStringEnum.h"
#include "game/frontend/AnalyticsReporter.h"
#include "game/frontend/AudioManager.h"
#include "game/hud/ChangeControlMotion.h"
#include "game/hud/SimpleHUD.h"
#include "game/match/GameConfig.h"
#include "game/match/GameConst.h"
#include "game/match/MatchEnd.h"
#include "game/match/UIFinishNormal.h"
#include "game/player/FPSPlayer.h"
#include "game/zombies/AI.h"

#include <algorithm>

namespace game {

namespace {

constexpr float kBannerDelay = 1.0f;
constexpr float kBannerTime = 3.0f;
// The physics step the end of a match returns to after bullet time.

EventManager& Events()
{
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

} // namespace

// Levels 0 and 1 have fixed sizes; from level 3 on, half the level is added by integer division,
// so levels 4 and 5 both add 2. The catalogue's maximum caps the result at the end, for the fixed
// sizes too.
int GameControllerNormalMode::EnemiesCountForLevel(int level)
{
    const GameConst& catalogue = GameConst::GetInstance();
    int count = 0;
    if (level == 0) count = 6;
    else if (level == 1) count = 7;
    else if (level == 2) count = catalogue.enemyStartCount;
    else count = catalogue.enemyStartCount + level / 2;
    return std::min(count, catalogue.enemyMaxCount);
}

// The tens of the level raise the limit, by integer division. Outside zombie mode level 3 gives 4,
// level 4 gives 0 + 5 = 5 and level 10 gives 6; in zombie mode level 2 gives 6 and level 20 gives
// 8.
int GameControllerNormalMode::EachPerEnemyForLevel(int level, bool zombieMode)
{
    if (zombieMode) {
        if (level == 0) return 4;
        if (level == 1) return 5;
        return level / 10 + 6;
    }
    return level <= 3 ? 4 : level / 10 + 5;
}

// Grows linearly from nothing at level 0: level 3 adds 30, or 90 in zombie mode.
float GameControllerNormalMode::EnemyHealthAddForLevel(int level, bool zombieMode)
{
    return static_cast<float>(level) * (zombieMode ? 30.0f : 10.0f);
}

void GameControllerNormalMode::Awake()
{
    instance = this;
}

void GameControllerNormalMode::OnEnable()
{
    Events().AddEventListener(EventStringEnum::OnMusicChanged, this, &GameControllerNormalMode::OnMusicChanged);
    subscribed_ = true;
    // The look takes the stored sensitivity from this announcement.
    Events().TriggerEvent(EventStringEnum::OnSensitivityValueChanged, ArchiveData::GetInstance().GetSensivityValue());
}

void GameControllerNormalMode::OnDisable()
{
    if (!subscribed_) return;
    Events().RemoveEventListener(EventStringEnum::OnMusicChanged, this, &GameControllerNormalMode::OnMusicChanged);
    // Cleared so that a second OnDisable without an OnEnable between them does not remove the
    // listener twice.
    subscribed_ = false;
}

void GameControllerNormalMode::OnDestroy()
{
    // Another controller's Awake may have taken over the pointer, and its entry must survive this
    // one's end.
    if (instance == this) instance = nullptr;
}

void GameControllerNormalMode::Start()
{
    AudioManager* audio = AudioManager::Instance();
    if (audio) audio->JustMuteGamingMusic(false);
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    // A scene names its own player and spawn points; the results panel comes with the match rig.
    if (!m_Player) m_Player = engine::GameObject::FindObjectOfType<FPSPlayer>();
    if (!rt_Finish)
        if (auto* results = engine::GameObject::FindObjectOfType<UIFinishNormal>(true)) rt_Finish = &results->gameObject();
    if (enemiesObjects.empty()) engine::Log::Error("Dont have Emeny object to spwan!");

    PlacePlayer();
    // One counter per spawn point, at the same index; ChooseSpawnPoint relies on that pairing.
    unusedT.assign(enemiesSpwanPosition.size(), 0);
    enemyDeathCounter = 0;
    enemyGenerated = 0;

    // Copied once, because StoreProgress later moves the catalogue's level on while this match
    // must keep its own.
    level = GameConst::GetInstance().currentNormalMapLevel;
    enemiesCount = EnemiesCountForLevel(level);
    enemyHealthAdd = EnemyHealthAddForLevel(level, isZombieMode);
    // SpawnEnemy and Update do nothing in any other state, so this has to be set before the first
    // wave is due.
    curStatu = GameStatu::INGAME;
    if (audio) {
        if (audio->isSoundVolumeOn() && audioSource && ac_Start) audioSource->PlayOneShot(ac_Start);
        if (!audio->isMusicVolumeOn() && bgMusicSource) bgMusicSource->mute = true;
    }
    eachPerEnemy = EachPerEnemyForLevel(level, isZombieMode);
    StartRoutine("SpawnFirstWave", SpawnFirstWave());
}

void GameControllerNormalMode::PlacePlayer()
{
    if (!m_Player) return;
    // Empty references are dropped first, so the random draw is made among usable points. The
    // player gets the point's position but keeps its own heading.
    std::vector<engine::Transform*> spawns;
    for (const auto& spawn : playerSpawnPosition)
        if (spawn) spawns.push_back(spawn.get());
    if (spawns.empty()) {
        engine::Log::Error("GameControllerNormalMode on '{}': no player spawn point; the player starts where it stands",
                           gameObject().name());
        return;
    }
    const engine::Transform* spawn = spawns[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(spawns.size())))];
    m_Player->transform().SetPosition(spawn->position());
}

// The player can die during the wait; SpawnEnemy checks the state again, so no wave enters a match
// that is already decided.
engine::Routine GameControllerNormalMode::SpawnFirstWave()
{
    co_await engine::Wait(kFirstWaveDelay);
    SpawnEnemy();
}

void GameControllerNormalMode::SpawnEnemy()
{
    // Enemies come only while the match is on: not before it starts, nor once it is won or lost.
    if (curStatu != GameStatu::INGAME) return;
    // The smaller of what the level still owes and what the limit leaves free. With 8 in all, 6
    // spawned, a limit of 4 and 1 alive, that is min(2, 3) = 2.
    const int n = std::max(std::min(enemiesCount - alreadySpawnEnemyCount, eachPerEnemy - livePeople), 0);
    if (n == 0) return;
    if (enemiesObjects.empty() || enemiesSpwanPosition.empty()) {
        engine::Log::Error("GameControllerNormalMode on '{}': {} enemies are due but there are no {}; none is created",
                           gameObject().name(), n, enemiesObjects.empty() ? "enemy templates" : "enemy spawn points");
        return;
    }
    unusedT.resize(enemiesSpwanPosition.size(), 0);

    // Shared by the searches of this batch and raised by ChooseSpawnPoint, so a pass that found
    // the points full is not repeated for the next enemy.
    int threshold = 1;
    int created = 0;
    for (int i = 0; i < n; ++i) {
        const int spawnIndex = ChooseSpawnPoint(threshold);
        if (spawnIndex < 0) {
            engine::Log::Error("GameControllerNormalMode on '{}': no enemy spawn point is left to use",
                               gameObject().name());
            break;
        }
        if (!CreateEnemy(spawnIndex)) break;
        ++created;
    }
    // Adds what was really created, so enemies missed by an early break remain due at the next
    // call.
    alreadySpawnEnemyCount += created;
    livePeople += created;
}

// Walks round the points from a random start and takes the first one used fewer times than the
// threshold, which spreads the enemies. With uses 1, 1, 0, threshold 1 and start 0 it returns 2;
// with 1, 1, 1 the third candidate raises the threshold to 2 and the fourth returns 0. The list
// must not be empty, since its size is a divisor.
int GameControllerNormalMode::ChooseSpawnPoint(int& threshold) const
{
    const int size = static_cast<int>(enemiesSpwanPosition.size());
    int index = engine::Random::Range(0, size);
    for (int candidate = 1; candidate <= kMaxSpawnCandidates; ++candidate) {
        const auto slot = static_cast<std::size_t>(index);
        if (enemiesSpwanPosition[slot] && unusedT[slot] < threshold) return index;
        // A whole pass without a free point: every point may now take one more.
        if (candidate % size == 0) ++threshold;
        index = (index + 1) % size;
    }
    // Reached when the candidates run out, as when the entries are all empty references: raising
    // the threshold cannot help then.
    return -1;
}

// Expects an index from ChooseSpawnPoint, whose entry is known to be set. The counters move only
// after the enemy exists, so a failed creation leaves the win condition and the point's use
// untouched.
bool GameControllerNormalMode::CreateEnemy(int spawnIndex)
{
    const auto slot = static_cast<std::size_t>(spawnIndex);
    const engine::Prefab& enemyTemplate =
        enemiesObjects[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(enemiesObjects.size())))];
    engine::Transform& spawn = *enemiesSpwanPosition[slot];
    engine::GameObject* enemy = nullptr;
    try {
        enemy = engine::Instantiate(enemyTemplate, spawn.position(), spawn.rotation());
    } catch (const engine::JsonError& error) {
        engine::Log::Error("GameControllerNormalMode on '{}': the enemy template could not be made: {}",
                           gameObject().name(), error.what());
    }
    // A template that threw has been logged above; the extra message is for an empty template.
    if (!enemy) {
        if (!enemyTemplate)
            engine::Log::Error("GameControllerNormalMode on '{}': an enemy template is missing", gameObject().name());
        return false;
    }

    // A zombie also gets the waypoint group found below its spawn point, unless that group sits on
    // the point itself or the zombie's firstWaypoint is below 1.
    if (isZombieMode) {
        if (auto* health = enemy->GetComponent<CharacterDamage>()) health->UpdateAddHP(enemyHealthAdd);
        auto* brain = enemy->GetComponent<AI>();
        auto* route = spawn.gameObject().GetComponentInChildren<WaypointGroup>();
        if (brain && route && &route->gameObject() != &spawn.gameObject() && brain->firstWaypoint >= 1)
            brain->waypointGroup = route;
    } else if (auto* health = enemy->GetComponent<HealthScript>()) {
        health->health += enemyHealthAdd;
    }
    ++enemyGenerated;
    ++unusedT[slot];
    return true;
}

// Takes the dead enemy out of the living before asking for more, as SpawnEnemy works out the free
// room from that count. At a limit of 4 with 4 alive, one death leaves 3 and lets one more in.
void GameControllerNormalMode::OnEnemyDeath()
{
    ++enemyDeathCounter;
    // A death while none of the wave is alive (an enemy the scene placed itself) must not open
    // room for more than the limit.
    livePeople = std::max(livePeople - 1, 0);
    if (livePeople < eachPerEnemy && alreadySpawnEnemyCount < enemiesCount) SpawnEnemy();
}

void GameControllerNormalMode::Update()
{
    if (curStatu == GameStatu::INGAME) CheckGameEnd();
}

void GameControllerNormalMode::CheckGameEnd()
{
    // Both halves are needed: with 4 of 8 enemies created and those 4 dead, the first holds but
    // the second keeps the match going. Being tested before the player's death, a win takes
    // precedence when both fall in the same frame. Either outcome leaves INGAME, so Update does
    // not start a second finish.
    if (enemyDeathCounter >= enemyGenerated && enemyGenerated >= enemiesCount) {
        engine::Log::Info("Success!");
        curStatu = GameStatu::SUCCESS;
        StartRoutine("OnFinishStep", OnFinishStep(true));
    } else if (m_Player && m_Player->ActiveDie()) {
        StartRoutine("OnFinishStep", OnFinishStep(false));
        curStatu = GameStatu::FAILD;
    }
}

engine::Routine GameControllerNormalMode::OnFinishStep(bool success)
{
    co_await engine::Wait(kBannerDelay);
    MatchEnd::RestoreNormalTime();
    SimpleHUD* hud = SimpleHUD::Instance();
    if (hud) hud->ShowGameEndEffect(success);
    co_await engine::Wait(kBannerTime);

    // Fetched again because the HUD may have gone or been replaced during the wait.
    if ((hud = SimpleHUD::Instance())) hud->CloseEndGameEffect();
    if (rt_Finish) {
        rt_Finish->SetActive(true);
        if (auto* results = rt_Finish->GetComponent<UIFinishNormal>()) results->SetGameEndValue(success);
    }
    const GameConst& catalogue = GameConst::GetInstance();
    // Has to come before StoreProgress, which advances the catalogue's level; afterwards the next
    // level would be recorded instead of the one played.
    AnalyticsReporter::LogLevelRecorded(catalogue.currentMapName, catalogue.currentNormalMapLevel);
    if (success) StoreProgress();
    MatchEnd::CountMatchAndOfferRating(*this);
    // Set last, since HeadlessMatch stops running frames as soon as it sees this.
    finishStepDone = true;
}

// The next level becomes current, up to the map's last, but the archive is only ever raised.
// Replaying level 3 with 7 stored makes 4 current and leaves 7 in the archive.
void GameControllerNormalMode::StoreProgress()
{
    GameConst& catalogue = GameConst::GetInstance();
    ArchiveData& archive = ArchiveData::GetInstance();
    catalogue.currentNormalMapLevel = std::min(level + 1, GameConfig::eachMapLevelCount);
    if (archive.GetMapLevel(catalogue.currentMapName) < catalogue.currentNormalMapLevel)
        archive.SetMapLevel(catalogue.currentMapName, catalogue.currentNormalMapLevel);
    // Holds from a win at level 5 on; the archived flag keeps the event from being sent again
    // after later wins.
    if (level + 1 >= 6 && archive.GetLocalArchiveData(kPassLevelFlag, 0) == 0) {
        AnalyticsReporter::LogEvent(kPassLevelEvent);
        archive.SetLocalArchiveData(kPassLevelFlag, 1);
    }
}

void GameControllerNormalMode::OnMusicChanged()
{
    const AudioManager* audio = AudioManager::Instance();
    if (audio && bgMusicSource) bgMusicSource->mute = !audio->isMusicVolumeOn();
}

// Touches neither curStatu nor the counters nor the player's position: the match goes on as it
// stands.
void GameControllerNormalMode::RespawnPlayer()
{
    if (!m_Player) return;
    m_Player->gameObject().SetActive(true);
    if (auto* target = m_Player->GetComponent<TargetScript>()) target->RegisterThisTargetFromPLay();
    if (ChangeControlMotion* controls = ChangeControlMotion::Instance) controls->ResetCrouch();
}

// Lists the scene configuration; the counters and the match state are left out because Start and
// the match itself set them.
void GameControllerNormalMode::Describe(engine::FieldList<GameControllerNormalMode> fields)
{
    fields.Field("isZombieMode", &GameControllerNormalMode::isZombieMode)
        .Field("m_Player", &GameControllerNormalMode::m_Player)
        .Field("enemiesObjects", &GameControllerNormalMode::enemiesObjects)
        .Field("enemiesSpwanPosition", &GameControllerNormalMode::enemiesSpwanPosition)
        .Field("playerSpawnPosition", &GameControllerNormalMode::playerSpawnPosition)
        .Field("rt_Finish", &GameControllerNormalMode::rt_Finish)
        .Field("ac_Start", &GameControllerNormalMode::ac_Start)
        .Field("audioSource", &GameControllerNormalMode::audioSource)
        .Field("bgMusicSource", &GameControllerNormalMode::bgMusicSource);
}

} // namespace game
