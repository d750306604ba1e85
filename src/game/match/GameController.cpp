/*
 * Runs a battle from the first spawn to the results, in team mode or as a free-for-all. Awake
 * sizes the records and picks the lists for the mode, then Start draws the templates, places the
 * player and starts the clock, and the other fighters follow after a delay. Reported deaths update
 * the records and schedule returns, while Update watches the kill limit and the clock. The
 * identifier ties it together: it is the index of the record, the name of the fighter's object and
 * what decides the side. Leaving INGAME stops spawning, the clock and, once the result is set,
 * scoring.
 */
#include "game/match/GameController.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonError.h"
#include "game/agents/GunScript.h"
#include "game/archive/ArchiveData.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/TargetScript.h"
#include "game/events/EventDispatcher.h"
#include "game/events/EventStringEnum.h"
#include "game/frontend/AudioManager.h"
#include "game/hud/ChangeControlMotion.h"
#include "game/hud/SimpleHUD.h"
#include "game/match/GameConfig.h"
#include "game/match/GameConst.h"
#include "game/match/MatchEnd.h"
#include "game/match/UIFinish.h"
#include "game/player/FPSPlayer.h"
#include "game/player/SmoothMouseLook.h"
#include "game/services/AdvertManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace game {

namespace {

// The view turns to the spawn point's heading once the body has been moved there.
constexpr float kTurnDelay = 0.1f;
// The results panel follows the decision after both waits, 2 and then 3.
constexpr float kBannerDelay = 2.0f;
constexpr float kBannerTime = 3.0f;
// The physics step the end of a match returns to after bullet time.
// A fighter returning from the dead takes up the fight with this many grenades.
constexpr int kGrenadesOnReturn = 2;
// Below this roll of [0, 100) a fighter is named "Player" and two numbers, above it from the list.
constexpr int kListNameRoll = 50;

const char* const kBotNames[] = {
    "Alex Carter",    "Ben Hughes",     "Chris Nolan",   "Dan Foster",     "Eli Brooks",
    "Finn Walsh",     "Gabe Turner",    "Hank Moreno",   "Ivan Petrov",    "Jack Reyes",
    "Kai Nakamura",   "Leo Martins",    "Max Keller",    "Nico Rossi",     "Owen Price",
    "Pablo Ortega",   "Quinn Harper",   "Ray Donovan",   "Sam Whitfield",  "Tom Becker",
    "Umar Aziz",      "Victor Lang",    "Wes Holloway",  "Xavier Dupont",  "Yuri Sokolov",
    "Zack Monroe",    "Aaron Blake",    "Brody Lane",    "Cole Jensen",    "Drew Mercer",
    "Evan Pierce",    "Felix Grant",    "Gus Hartley",   "Hugo Lindqvist", "Ian Mackay",
    "Joel Santos",    "Kurt Wagner",    "Liam Doyle",    "Marco Bellini",  "Nate Sullivan",
    "Oscar Lindgren", "Pete Rowland",   "Reid Calloway", "Sean O'Malley",  "Troy Vance",
};

EventManager& Events()
{
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

// Takes `count` templates from `source`, each a random one of those left, so that none is taken
// twice. A list too short for the draw starts over (templates then repeat) rather than leaving
// fighters out; an empty one gives none.
std::vector<engine::Prefab> DrawWithoutRepetition(const std::vector<engine::Prefab>& source, int count,
                                                  const char* listName)
{
    std::vector<engine::Prefab> drawn;
    if (count <= 0) return drawn;
    if (source.empty()) {
        engine::Log::Error("GameController: the template list {} is empty; {} fighters have no template", listName,
                           count);
        // One empty template per fighter keeps the list at full length, so indexing it by
        // characterId stays in range; CreateFighter then leaves those fighters out.
        drawn.resize(static_cast<std::size_t>(count));
        return drawn;
    }
    if (static_cast<int>(source.size()) < count)
        engine::Log::Error("GameController: the template list {} holds {} templates for {} fighters; some repeat",
                           listName, source.size(), count);
    std::vector<engine::Prefab> left;
    for (int i = 0; i < count; ++i) {
        // The pool starts empty, so this also makes the first fill. Drawing 7 from 3 templates
        // refills it at i = 0, 3 and 6.
        if (left.empty()) left = source;
        const auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(left.size())));
        drawn.push_back(left[pick]);
        // The last template fills the gap, which removes the pick without shifting the rest; the
        // order of the pool does not matter to a random draw.
        left[pick] = left.back();
        left.pop_back();
    }
    return drawn;
}

// With an odd count the second half is the larger: 5 templates split into 2 and 3.
std::vector<engine::Prefab> Half(const std::vector<engine::Prefab>& list, bool first)
{
    const auto middle = list.begin() + static_cast<std::ptrdiff_t>(list.size() / 2);
    return first ? std::vector<engine::Prefab>(list.begin(), middle) : std::vector<engine::Prefab>(middle, list.end());
}

} // namespace

// The level's share grows by 2.5 a level above 5 and is capped at kMaxBonus, then the configured
// value acts as a floor. A share of 10 against a configured 25 gives 25, and a configured value
// above the cap is kept.
float GameController::HealthBonusForLevel(int level, float configured)
{
    if (level < kFirstHarderLevel) return configured;
    // The first wins past the threshold would make fighters weaker than an unranked match's.
    return std::max(std::min(static_cast<float>(level - 5) * 2.5f, kMaxBonus), configured);
}

// Same rule as for health, but with 5 a level.
float GameController::ShieldBonusForLevel(int level, float configured)
{
    if (level < kFirstHarderLevel) return configured;
    return std::max(std::min(static_cast<float>(level - 5) * 5.0f, kMaxBonus), configured);
}

void GameController::Awake()
{
    instance = this;
    botNameList.assign(std::begin(kBotNames), std::end(kBotNames));
    IsTeamMode = GameConst::GetInstance().isTeamMode;
    // At least one fighter, because the size of nowObjects below is this count less one and Start
    // takes the first record without a test.
    GameConfig::currentPlayerCount = std::max(IsTeamMode ? teamNum : soloNum, 1);
    spawnPosition = IsTeamMode ? teamSpawnPosition : soloSpawnPosition;
    nowObjects.assign(static_cast<std::size_t>(GameConfig::currentPlayerCount - 1), engine::Prefab());

    // The player's character decides which half of each list is used. The two sides take opposite
    // halves: the first of the good list goes with the second of the bad list, and the reverse.
    const bool lightSide = ArchiveData::GetInstance().GetFirstCharacterIndex() <= 2;
    teamGoodList = Half(allTeamGoodList, lightSide);
    teamBadList = Half(allTeamBadList, !lightSide);

    // Every fighter has its record at the position of its identifier from the start, so that a
    // death reported before the fighters are placed still finds its record.
    all_players.assign(static_cast<std::size_t>(GameConfig::currentPlayerCount), PlayerData());
    for (std::size_t i = 0; i < all_players.size(); ++i) {
        all_players[i].id = static_cast<std::int32_t>(i);
        // Index into nowObjects, which has no entry for the player. Fighter 1 uses template 0; the
        // player's -1 must not be used as an index, and the spawning methods leave out identifier
        // 0.
        all_players[i].characterId = static_cast<std::int32_t>(i) - 1;
    }
}

void GameController::OnEnable()
{
    Events().AddEventListener(EventStringEnum::OnMusicChanged, this, &GameController::OnMusicChanged);
    subscribed_ = true;
    // The look takes the stored sensitivity from this announcement.
    Events().TriggerEvent(EventStringEnum::OnSensitivityValueChanged, ArchiveData::GetInstance().GetSensivityValue());
}

void GameController::OnDisable()
{
    // Removes the listener only if OnEnable added it, so the two calls stay paired.
    if (!subscribed_) return;
    Events().RemoveEventListener(EventStringEnum::OnMusicChanged, this, &GameController::OnMusicChanged);
    subscribed_ = false;
}

void GameController::OnDestroy()
{
    // Another controller may have taken the place in its own Awake; its pointer must survive this
    // one's end.
    if (instance == this) instance = nullptr;
}

void GameController::Start()
{
    AudioManager* audio = AudioManager::Instance();
    if (audio) audio->JustMuteGamingMusic(false);
    if (AdvertManager* adverts = AdvertManager::Instance()) adverts->HideBannerAd();
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    // A scene names its own player and spawn points; the results panel comes with the match rig.
    if (!m_Player) m_Player = engine::GameObject::FindObjectOfType<FPSPlayer>();
    if (!rt_Finish)
        if (auto* results = engine::GameObject::FindObjectOfType<UIFinish>(true)) rt_Finish = &results->gameObject();

    // Order matters from here on: the fighters spawned later need the drawn templates, the spawn
    // point remembered by PlacePlayer and the final bonuses.
    ChooseFighterTemplates();
    PlacePlayer();
    all_players.front().name = ArchiveData::GetInstance().GetSelfName();
    ApplyLevelBonus();

    timeLeft = totalGameTime;
    gameTimeTicket = 0.0f;
    // Must be set before the first fighters are due, since SpawnEnemy does nothing in any other
    // state.
    curStatu = GameStatu::INGAME;
    if (audio) {
        if (audio->isSoundVolumeOn() && audioSource && ac_Start) audioSource->PlayOneShot(ac_Start);
        if (!audio->isMusicVolumeOn() && bgMusicSource) bgMusicSource->mute = true;
    }
    StartRoutine("SpawnFirstFighters", SpawnFirstFighters());
}

// Replaces the empty slots made in Awake, whose number says how many fighters to draw for. In team
// mode the team-mates' templates come first because the lower identifiers are on the player's
// side: with 8 fighters, 3 for identifiers 1 to 3 and 4 for identifiers 4 to 7.
void GameController::ChooseFighterTemplates()
{
    const int count = static_cast<int>(nowObjects.size());
    std::vector<engine::Prefab> drawn;
    if (IsTeamMode) {
        drawn = DrawWithoutRepetition(teamGoodList, count / 2, "allTeamGoodList");
        std::vector<engine::Prefab> enemies = DrawWithoutRepetition(teamBadList, count - count / 2, "allTeamBadList");
        drawn.insert(drawn.end(), enemies.begin(), enemies.end());
    } else {
        drawn = DrawWithoutRepetition(soloObjects, count, "soloObjects");
    }
    nowObjects = std::move(drawn);
}

// Gives a half-open range of indexes into spawnPosition. With 8 points the lower side gets 0 to 3
// and the upper 4 to 7. A single point leaves the lower side an empty range, so callers must check
// that first is below last before drawing from it.
std::pair<int, int> GameController::SpawnRange(int id) const
{
    const int count = static_cast<int>(spawnPosition.size());
    const int half = count / 2;
    // A side is decided by the fighter, so that a map with more spawn points than fighters still
    // keeps team-mates among themselves.
    return id < SideSplit() ? std::pair{0, half} : std::pair{half, count};
}

// The first identifier of the upper side: 4 with 8 fighters.
int GameController::SideSplit() const
{
    return GameConfig::currentPlayerCount / 2;
}

void GameController::PlacePlayer()
{
    if (!m_Player) return;
    const auto [first, last] = SpawnRange(0);
    engine::Ref<engine::Transform> spawn;
    if (first < last) {
        // Remembered as the point last used, from which SpawnEnemy goes on, so the first fighter
        // beside the player does not start on the same point when the side has more than one.
        randomPlayerPosition = engine::Random::Range(first, last);
        spawn = spawnPosition[static_cast<std::size_t>(randomPlayerPosition)];
    }
    if (!spawn) {
        engine::Log::Error("GameController on '{}': no spawn point for the player; the player starts where it stands",
                           gameObject().name());
        return;
    }
    m_Player->transform().SetPosition(spawn->position());
    StartRoutine("TurnPlayer", TurnPlayer(spawn));
}

engine::Routine GameController::TurnPlayer(engine::Ref<engine::Transform> spawn)
{
    co_await engine::Wait(kTurnDelay);
    // Tested after the wait, because the player or the point may have gone in the meantime.
    if (m_Player && spawn && m_Player->MouseLookComponent) m_Player->MouseLookComponent->SetRo(spawn->rotation());
}

// An override wins over the stored level, even when it is 0. The results replace the configured
// bonuses, so first spawns and later returns read the same values.
void GameController::ApplyLevelBonus()
{
    const int level =
        levelOverride.value_or(ArchiveData::GetInstance().GetMapLevel(IsTeamMode ? "TeamMode" : "SoloMode"));
    enemyHealthAdd = HealthBonusForLevel(level, enemyHealthAdd);
    enemyShieldAdd = ShieldBonusForLevel(level, enemyShieldAdd);
}

engine::Routine GameController::SpawnFirstFighters()
{
    co_await engine::Wait(kFirstSpawnDelay);
    SpawnEnemy();
}

void GameController::SpawnEnemy()
{
    if (curStatu != GameStatu::INGAME) return;
    // Starts at 1, since fighter 0 is the player and is already placed.
    for (int i = 1; i < GameConfig::currentPlayerCount; ++i) {
        const auto [first, last] = SpawnRange(i);
        PlayerData& record = all_players[static_cast<std::size_t>(i)];
        // Named before anything can fail, so a fighter that stays out still has a name on the
        // scoreboard.
        record.name = GotRandomName();
        if (first >= last) {
            engine::Log::Error("GameController on '{}': no spawn point for fighter {}; it stays out", gameObject().name(),
                               i);
            continue;
        }
        // Each fighter takes the point after the last one used, within its side's points.
        const int p = first + ((randomPlayerPosition + 1 - first) % (last - first) + (last - first)) % (last - first);
        // Adding the range's length before the second remainder keeps the index from going
        // negative when the last point lies below this side's range. With 8 points, 8 fighters and
        // the player on point 2, fighters 1 to 7 take 3, 0, 1, 6, 7, 4 and 5.
        randomPlayerPosition = p;
        engine::GameObject* fighter = CreateFighter(i, p);
        if (!fighter) continue;
        if (auto* health = fighter->GetComponent<HealthScript>())
            health->UpdateHealthAndShields(enemyHealthAdd, enemyShieldAdd);
    }
}

// Makes the body for an existing record, for the first spawn and for returns alike. Null means the
// fighter stays out; the bonuses are left to the caller, which must check for it.
engine::GameObject* GameController::CreateFighter(int id, int spawnIndex)
{
    PlayerData& record = all_players[static_cast<std::size_t>(id)];
    const engine::Prefab& fighterTemplate = nowObjects[static_cast<std::size_t>(record.characterId)];
    engine::Transform* spawn = spawnPosition[static_cast<std::size_t>(spawnIndex)].get();
    if (!spawn) {
        engine::Log::Error("GameController on '{}': spawn point {} is missing; fighter {} stays out", gameObject().name(),
                           spawnIndex, id);
        return nullptr;
    }
    // No message here, as the draw has already reported an empty list.
    if (!fighterTemplate) return nullptr;
    engine::GameObject* fighter = nullptr;
    try {
        fighter = engine::Instantiate(fighterTemplate, spawn->position(), spawn->rotation());
    } catch (const engine::JsonError& error) {
        engine::Log::Error("GameController on '{}': fighter {} could not be made: {}", gameObject().name(), id,
                           error.what());
        return nullptr;
    }
    // The object's name is the plain identifier; IsEnemyOfPlayer reads it back from there.
    fighter->SetName(std::to_string(id));
    if (auto* gun = fighter->GetComponent<GunScript>()) gun->targetId = id;
    // Only the body changes, so name, kills and deaths carry over from one life to the next.
    record.characterObj = fighter;
    return fighter;
}

void GameController::RespawnEnemy(int id)
{
    // The match may have been decided during the delay. Identifier 0 is refused because the player
    // comes back through RespawnPlayer.
    if (curStatu != GameStatu::INGAME || id <= 0 || id >= static_cast<int>(all_players.size())) return;
    const auto [first, last] = SpawnRange(id);
    if (first >= last) return;
    // A return takes a random point of the side rather than the next in turn.
    engine::GameObject* fighter = CreateFighter(id, engine::Random::Range(first, last));
    if (!fighter) return;
    if (auto* health = fighter->GetComponent<HealthScript>()) {
        // The new body starts from its template's values, so the bonus does not pile up from one
        // life to the next.
        health->health += enemyHealthAdd;
        health->shields += enemyShieldAdd;
    }
    if (auto* gun = fighter->GetComponent<GunScript>()) gun->throwGrenadeTimes = kGrenadesOnReturn;
}

engine::Routine GameController::RespawnAfterDelay(int id)
{
    co_await engine::Wait(kRespawnDelay);
    RespawnEnemy(id);
}

// Null, with a logged error, for an identifier out of range; callers must test the result.
PlayerData* GameController::Record(int id)
{
    if (id < 0 || id >= static_cast<int>(all_players.size())) {
        engine::Log::Error("GameController: fighter {} has no record (fighters 0 to {})", id,
                           static_cast<int>(all_players.size()) - 1);
        return nullptr;
    }
    return &all_players[static_cast<std::size_t>(id)];
}

int GameController::HighestKills() const
{
    int highest = 0;
    for (const PlayerData& record : all_players) highest = std::max(highest, record.kills);
    return highest;
}

// Scores a death and schedules the fighter's return. The scores must be brought up to date before
// the slow-motion test, which reads team1Kills.
void GameController::OnEnemyDeath(int DierId, int killerId, KillType killType)
{
    // Once the match is decided the scoreboard is the one the results show.
    if (curStatu == GameStatu::SUCCESS || curStatu == GameStatu::FAILD) return;
    PlayerData* dier = Record(DierId);
    // A death without an attacker (a fall) scores nothing, but the fighter still comes back: a
    // free-for-all short of a fighter could otherwise never reach its kill limit.
    if (killerId != -1) {
        if (PlayerData* killer = Record(killerId)) {
            if (IsTeamMode) {
                // The point goes to the side opposite the one that lost the fighter, whoever
                // fired. With 8 fighters the death of 5 counts for team 1 and that of 2 for team
                // 2, even when it was by their own hand.
                if (DierId >= SideSplit()) ++team1Kills;
                else ++team2Kills;
            }
            if (dier) ++dier->deaths;
            // Killing oneself (one's own grenade) is a death, not a kill.
            if (killer != dier) ++killer->kills;
            if (!IsTeamMode) {
                // In a free-for-all the two team scores are reused: the first holds the player's
                // kills, the second the best of all fighters, the player included.
                team1Kills = all_players.front().kills;
                team2Kills = HighestKills();
            }
            if (SimpleHUD* hud = SimpleHUD::Instance()) hud->ShowKillerInfo(DierId, killerId, killType);
            // The state is still INGAME here even at the kill limit, because the match is ended by
            // a later Update.
            if (killerId == 0 && SlowDownTimesForWin() && m_Player) m_Player->ActivateBulletTime(kWinningKillSlowMotion);
        }
    }
    // An unknown killer does not prevent the return, but an unknown victim has nothing to bring
    // back.
    if (dier && DierId != 0) StartRoutine("RespawnEnemy", RespawnAfterDelay(DierId));
}

void GameController::RespawnPlayer()
{
    if (curStatu != GameStatu::INGAME || !m_Player) return;
    const auto [first, last] = SpawnRange(0);
    engine::Ref<engine::Transform> spawn;
    if (first < last) spawn = spawnPosition[static_cast<std::size_t>(engine::Random::Range(first, last))];
    // Without a point the player comes back where the body is.
    if (spawn) m_Player->transform().SetPosition(spawn->position());
    StartRoutine("ReturnPlayer", ReturnPlayer(spawn));
}

engine::Routine GameController::ReturnPlayer(engine::Ref<engine::Transform> spawn)
{
    // The turn is finished before the body is switched on, so the player reappears already facing
    // the spawn point's heading.
    co_await TurnPlayer(spawn);
    if (!m_Player) co_return;
    m_Player->gameObject().SetActive(true);
    if (auto* target = m_Player->GetComponent<TargetScript>()) target->RegisterThisTargetFromPLay();
    m_Player->isGodMode = true;
    if (ChangeControlMotion* controls = ChangeControlMotion::Instance) controls->ResetCrouch();
    if (SimpleHUD* hud = SimpleHUD::Instance()) hud->ShowAddGodManEffect();
    co_await engine::Wait(kGodModeLength);
    // The player is protected for kGodModeLength from the return on; the method tests the player
    // again, since this runs after a wait.
    ClosePlayerGodMode();
}

void GameController::ClosePlayerGodMode()
{
    if (m_Player) m_Player->isGodMode = false;
}

void GameController::Update()
{
    if (curStatu != GameStatu::INGAME) return;
    CheckGameStatu();
    // The kill limit may just have ended the match; asking again keeps the clock from ending it a
    // second time in the same frame.
    if (curStatu == GameStatu::INGAME) GameTimeCounter();
}

void GameController::CheckGameStatu()
{
    if (IsTeamMode || HighestKills() < GameConfig::soloKillWins) return;
    // A tie for the most kills counts as the player's win.
    EndMatch(IsMaxKiller());
}

void GameController::GameTimeCounter()
{
    if (timeLeft > 0) {
        gameTimeTicket += engine::Time::deltaTime();
        // Whole seconds are taken off and the fraction is kept: 0.7 plus a frame of 0.5 takes one
        // second and leaves 0.2. The loop lets a long frame take several, but stops at zero.
        while (gameTimeTicket >= 1.0f && timeLeft > 0) {
            gameTimeTicket -= 1.0f;
            --timeLeft;
        }
    }
    // A free-for-all goes on past the clock until somebody reaches the kill limit.
    if (timeLeft <= 0 && IsTeamMode) EndMatch(team1Kills >= team2Kills);
}

// The state changes at once, so scoring and spawning stop before the banner appears. The method
// has no guard of its own; it relies on being called while the match is INGAME, as Update ensures.
void GameController::EndMatch(bool success)
{
    curStatu = success ? GameStatu::SUCCESS : GameStatu::FAILD;
    StartRoutine("OnFinishStep", OnFinishStep(success));
}

engine::Routine GameController::OnFinishStep(bool success)
{
    co_await engine::Wait(kBannerDelay);
    if (m_Player) m_Player->gameObject().SetActive(false);
    MatchEnd::RestoreNormalTime();
    if (SimpleHUD* hud = SimpleHUD::Instance()) hud->ShowGameEndEffect(success);
    co_await engine::Wait(kBannerTime);

    // The HUD is looked up again after the wait rather than kept from before, as it may have gone
    // by then.
    if (SimpleHUD* hud = SimpleHUD::Instance()) hud->CloseEndGameEffect();
    if (rt_Finish) {
        rt_Finish->SetActive(true);
        if (auto* results = rt_Finish->GetComponent<UIFinish>()) results->SetGameEndValue(success);
    }
    MatchEnd::CountMatchAndOfferRating(*this);
    // Set last, once the results are up and the match has been counted.
    finishStepDone = true;
}

void GameController::OnMusicChanged()
{
    const AudioManager* audio = AudioManager::Instance();
    // The event carries no value, so the setting is read afresh.
    if (audio && bgMusicSource) bgMusicSource->mute = !audio->isMusicVolumeOn();
}

std::int32_t GameController::GetTimeLeft() const
{
    return std::max(timeLeft, 0);
}

// Copies the records of identifiers first to last - 1, cut to those that exist, with most kills
// first. The order among equal kills is not fixed, and all_players itself must stay unsorted
// because it is indexed by identifier.
void GameController::FillInfo(std::vector<PlayerData>& info, int first, int last) const
{
    info.clear();
    for (int id = std::max(first, 0); id < std::min(last, static_cast<int>(all_players.size())); ++id)
        info.push_back(all_players[static_cast<std::size_t>(id)]);
    std::sort(info.begin(), info.end(), [](const PlayerData& a, const PlayerData& b) { return a.kills > b.kills; });
}

// The reference is to a member that the next call refills, so a caller that needs a lasting
// snapshot has to copy it.
const std::vector<PlayerData>& GameController::GetTeam1Info()
{
    FillInfo(team1Info, 0, SideSplit());
    return team1Info;
}

const std::vector<PlayerData>& GameController::GetTeam2Info()
{
    FillInfo(team2Info, SideSplit(), GameConfig::currentPlayerCount);
    return team2Info;
}

const std::vector<PlayerData>& GameController::GetSoloInfo()
{
    FillInfo(soloInfo, 0, GameConfig::currentPlayerCount);
    return soloInfo;
}

bool GameController::IsMaxKiller() const
{
    return !all_players.empty() && all_players.front().kills >= HighestKills();
}

bool GameController::SlowDownTimesForWin() const
{
    // The mode test is needed because team1Kills holds the player's own kills only in a
    // free-for-all.
    return curStatu == GameStatu::INGAME && !IsTeamMode && team1Kills >= GameConfig::soloKillWins;
}

bool GameController::IsEnemyOfPlayer(int fighterId) const
{
    // Rules out the player and the -1 that stands for no fighter.
    if (fighterId <= 0) return false;
    return !IsTeamMode || fighterId >= SideSplit();
}

bool GameController::IsEnemyOfPlayer(const engine::GameObject& fighter) const
{
    const std::string& name = fighter.name();
    int id = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The whole name has to be a number: "5" is fighter 5, while "5a" or an empty name is no
    // enemy.
    return error == std::errc() && end == name.data() + name.size() && IsEnemyOfPlayer(id);
}

std::string GameController::GotRandomName() const
{
    // Rolls 51 to 99 take a listed name, 49 in 100. Names may repeat, which does no harm since
    // fighters are told apart by identifier.
    if (engine::Random::Range(0, 100) > kListNameRoll && !botNameList.empty())
        return botNameList[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(botNameList.size())))];
    const int first = engine::Random::Range(10, 100);
    const int second = engine::Random::Range(10, 100);
    // Both numbers have two digits, so 37 and 82 give "Player3782".
    return fmt::format("Player{}{}", first, second);
}

// Binds the configurable members to their field names. Members worked out at run time, such as
// spawnPosition and nowObjects, are not listed because Awake fills them.
void GameController::Describe(engine::FieldList<GameController> fields)
{
    fields.Field("teamNum", &GameController::teamNum)
        .Field("soloNum", &GameController::soloNum)
        .Field("totalGameTime", &GameController::totalGameTime)
        .Field("m_Player", &GameController::m_Player)
        .Field("soloObjects", &GameController::soloObjects)
        .Field("allTeamGoodList", &GameController::allTeamGoodList)
        .Field("allTeamBadList", &GameController::allTeamBadList)
        .Field("teamSpawnPosition", &GameController::teamSpawnPosition)
        .Field("soloSpawnPosition", &GameController::soloSpawnPosition)
        .Field("rt_Finish", &GameController::rt_Finish)
        .Field("ac_Start", &GameController::ac_Start)
        .Field("audioSource", &GameController::audioSource)
        .Field("bgMusicSource", &GameController::bgMusicSource)
        .Field("enemyHealthAdd", &GameController::enemyHealthAdd)
        .Field("enemyShieldAdd", &GameController::enemyShieldAdd);
}

} // namespace game
