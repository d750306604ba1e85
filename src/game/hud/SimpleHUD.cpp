/*
 * Drives the battle HUD: bars, ammunition, scores, the clock, kill banners, the kill feed, revival
 * offers and pick-up messages. Update polls the player and the running match each frame, while the
 * public Show and Event methods are called when something happens. Timed hiding runs in named
 * routines, stopped by name before they are started again, so a repeated event restarts its timer.
 * Both revival offers share _revivalCallback, which AnswerRevival empties as it calls it. Awake
 * and Start must run first, since they collect the feed lines and record the clock's resting look.
 */
#include "game/hud/SimpleHUD.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/agents/GunScript.h"
#include "game/archive/ArchiveData.h"
#include "game/effects/GameUtility.h"
#include "game/events/EventTriggerListener.h"
#include "game/hud/HudFormat.h"
#include "game/hud/KillInfoPlane.h"
#include "game/hud/KillInfoTips.h"
#include "game/hud/MiniMap.h"
#include "game/match/GameConfig.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/match/GameManager.h"
#include "game/player/FPSPlayer.h"
#include "game/progression/TaskManager.h"
#include "game/progression/WeaponManager.h"
#include "game/services/AdvertManager.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

namespace game {

namespace {

// Banner times are in seconds and are handed to HideAfter.
constexpr float kKillBannerTime = 1.0f;
constexpr float kHeadShotBannerTime = 1.5f;
// How often the wave revival bar is redrawn; it drains by the time that really passed.
constexpr float kRevivalDrainStep = 0.02f;
// The last-seconds countdown flips and dims once a second.
constexpr float kEndClockBeat = 1.0f;
// The opacity the countdown text fades to within a beat; StopEndCountdown puts the original colour
// back.
constexpr float kEndClockAlpha = 0.5f;

engine::Text* TextOf(engine::Transform* transform)
{
    return transform ? transform->gameObject().GetComponent<engine::Text>() : nullptr;
}

// Content may leave any of these objects unset, so a missing one is simply passed over.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active)
{
    if (object) object->SetActive(active);
}

// A weapon without its picture in the content shows none; whatever carries the image still works.
void ShowWeaponPicture(engine::Image& image, const WeaponItem* weapon)
{
    std::string missing;
    image.ShowPicture(weapon && !weapon->shopGunSprite.empty() ? engine::Sprite::Load(weapon->shopGunSprite, missing)
                                                               : engine::SpriteHandle());
}

// The weapon record of a fighter's gun, when its body carries one.
const WeaponItem* CarriedWeapon(const PlayerData& fighter)
{
    // The body may be absent or carry no gun; both cases give null, which the callers take as no
    // weapon.
    const GunScript* gun = fighter.characterObj ? fighter.characterObj->GetComponent<GunScript>() : nullptr;
    return gun ? gun->CurrentWeaponItem() : nullptr;
}

} // namespace

void SimpleHUD::Awake()
{
    instance_ = this;
    engine::Transform& root = transform();
    if (engine::Transform* setting = GameUtility::FindDeepChild(root, "Setting")) settingObj = &setting->gameObject();
    if (engine::Transform* button = GameUtility::FindDeepChild(root, "Button_Set"))
        settingBtn = button->gameObject().GetComponent<engine::Button>();
    // A text set in the content wins; the search by name is only the fallback.
    if (!_killText) _killText = TextOf(GameUtility::FindDeepChild(root, "KillNum"));
    SetActive(settingObj, false);
    SetActive(_headShoot, false);
    // Every kill-feed line under the HUD starts free and hidden.
    for (KillInfoTips* tip : GetComponentsInChildren<KillInfoTips>(true)) {
        tip->gameObject().SetActive(false);
        // killInfoList holds only the free lines: ShowKillerInfo takes one out and AddKillTips
        // puts it back.
        killInfoList.emplace_back(tip);
    }
    BindButtons();
}

void SimpleHUD::BindButtons()
{
    EventTriggerListener::OnClickAddListener(
        settingBtn.get(), [this] { SetActive(settingObj, true); }, true);
    EventTriggerListener::OnClickAddListener(
        _showRevivalVideoBtn.get(), [this] { OnBattleRevivalButton(); }, true);
    EventTriggerListener::OnClickAddListener(
        _showNormalRevivalVideoBtn.get(), [this] { OnNormalRevivalButton(); }, true);
    EventTriggerListener::OnClickAddListener(
        clipBtn.get(),
        [this] {
            if (GameManager::Instance) GameManager::Instance->ShowWeaponChooseInGame(true);
            // Opening the weapon choice also dismisses the hint that ShowNoBulletPlane puts up.
            if (_noBulletFirstPlane && _noBulletFirstPlane->activeSelf()) _noBulletFirstPlane->SetActive(false);
        },
        true);
    EventTriggerListener::OnClickAddListener(
        _infoBtn.get(),
        [this] {
            if (killInfoPlane) killInfoPlane->Show();
        },
        true);
    EventTriggerListener::OnClickAddListener(
        mapBtn.get(), [this] { CloseMapFun(); }, true);
}

void SimpleHUD::Start()
{
    if (!player) player = engine::GameObject::FindObjectOfType<FPSPlayer>();
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = engine::GameObject::FindObjectOfType<PlayerWeapons>();
    // The resting colours and scale are recorded before any clock tween runs, because the tweens
    // change the texts themselves and the stop methods restore these values.
    if (clockText) clockColor_ = clockText->color;
    if (endClockText) {
        endClockScale_ = endClockText->transform().localScale();
        endClockColor_ = endClockText->color;
        endClockText->gameObject().SetActive(false);
    }
    SetActive(revivalPlane, false);
    ShowLayoutForMode();
}

// Without a GameController the info button is hidden and the solo container is shown, which the
// wave mode then uses for its own numbers in UpdateScores.
void SimpleHUD::ShowLayoutForMode()
{
    GameController* battle = GameController::instance;
    if (_infoBtn) _infoBtn->gameObject().SetActive(battle != nullptr);
    const bool team = battle && battle->IsTeamMode;
    SetActive(teamTimeContainer, team);
    SetActive(soloTimeContainer, !team);
}

void SimpleHUD::OnDestroy()
{
    // The clock tweens loop without end and their callbacks hold raw pointers to the texts, so
    // they are ended together with the HUD.
    timeWarningEvent.Kill();
    timeBigEvent.Kill();
    timeFadeEvent.Kill();
    pickUpFade_.Kill();
    if (instance_ == this) instance_ = nullptr;
}

void SimpleHUD::Update()
{
    // The bars come before the batch mode test because UpdateBars also keeps hp, shield and the
    // kill streak up to date, which are more than display.
    UpdateBars();
    // The texts are only ever read by the player.
    if (engine::Application::isBatchMode) return;
    // After death the texts keep the last weapon's numbers. The test also guarantees
    // UpdateWeaponTexts a player, which it uses without asking.
    if (player && player->hitPoints > 0.0f) UpdateWeaponTexts();
    UpdateScores();
}

void SimpleHUD::UpdateWeaponTexts()
{
    const WeaponBehavior* weapon = player->WeaponBehaviorComponent.get();
    if (clipTextLeft) clipTextLeft->text = weapon ? std::to_string(weapon->bulletsLeft) : "0";
    if (clipTextRight) clipTextRight->text = weapon ? HudFormat::OutOf(weapon->ammo) : "0";
    const WeaponManager* catalogue = WeaponManager::Instance();
    if (!clipWeaponImg || !PlayerWeaponsComponent || !catalogue || catalogue->weapons.empty()) return;
    const int last = static_cast<int>(catalogue->weapons.size()) - 1;
    // currentWeapon counts from 1 here and the catalogue from 0, so weapon 3 takes entry 2. The
    // clamp turns a 0 into the first entry and a number past the end into the last.
    const int position = std::clamp(PlayerWeaponsComponent->currentWeapon - 1, 0, last);
    // This runs every frame, so the picture is loaded only when the position changes. The position
    // is remembered only once the image and the catalogue are there, so an early frame without
    // them does not lose the picture.
    if (position == shownWeaponPicture_) return;
    shownWeaponPicture_ = position;
    ShowWeaponPicture(*clipWeaponImg, &catalogue->weapons[static_cast<std::size_t>(position)]);
}

void SimpleHUD::SetBarWidth(engine::RectTransform* bar, float width)
{
    if (bar) bar->sizeDelta.x = width;
}

void SimpleHUD::UpdateBars()
{
    if (!player) return;
    // The fraction is dropped, so 57.9 hit points count as 57. Only the bar raises a negative
    // value to 0; hp itself keeps it. At 50 the bar has half of kHpBarWidth.
    hp = static_cast<std::int32_t>(player->hitPoints);
    SetBarWidth(hpSlider.get(), static_cast<float>(std::max(hp, 0)) * kHpBarWidth / 100.0f);
    // The streak ends with the player's death.
    if (hp <= 0) _killContinueNum = 0;
    shield = static_cast<std::int32_t>(player->ShieldsPoints);
    // Without armour bought there is no shield to show, and nothing to divide by.
    const float maxShield = player->MaxshieldsPoints;
    // A shield of 30 out of 50 gives 0.6 of the full width; the clamp keeps the bar within its
    // frame if the shield exceeds its maximum.
    SetBarWidth(shieldpSlider.get(),
                maxShield > 0.0f ? std::clamp(static_cast<float>(shield) / maxShield, 0.0f, 1.0f) * kShieldBarWidth : 0.0f);
}

void SimpleHUD::UpdateScores()
{
    // A running battle takes precedence; the wave controller is asked only when there is none. The
    // clock is updated in team mode alone.
    if (GameController* battle = GameController::instance) {
        if (battle->IsTeamMode) {
            if (team1Text) team1Text->text = std::to_string(battle->team1Kills);
            if (team2Text) team2Text->text = std::to_string(battle->team2Kills);
            ShowBattleClock(battle->GetTimeLeft());
        } else {
            if (soloWinText) soloWinText->text = HudFormat::OutOf(GameConfig::soloKillWins);
            if (soloMaxText) {
                // The first entry of the standings supplies the number, and an empty list shows 0.
                const std::vector<PlayerData> standings = battle->GetSoloInfo();
                soloMaxText->text = std::to_string(standings.empty() ? 0 : standings.front().kills);
            }
        }
    } else if (const GameControllerNormalMode* wave = GameControllerNormalMode::instance) {
        // The wave mode borrows the two solo texts: its enemy count in one and GetLivePeople in
        // the other.
        if (soloWinText) soloWinText->text = HudFormat::OutOf(wave->enemiesCount);
        if (soloMaxText) soloMaxText->text = std::to_string(wave->GetLivePeople());
    }
}

// Called every frame, so the same second arrives many times. The texts are simply rewritten, while
// each looping tween is started only if it is not already active. Without clockText neither the
// countdown nor the warning is shown.
void SimpleHUD::ShowBattleClock(int timeLeft)
{
    if (!clockText) return;
    clockText->text = HudFormat::ClockText(timeLeft);
    if (endClockText) {
        // The large countdown covers 1 up to kEndCountdownSeconds; at 0 it is already taken down.
        if (timeLeft >= 1 && timeLeft <= kEndCountdownSeconds) {
            endClockText->text = std::to_string(timeLeft);
            endClockText->gameObject().SetActive(true);
            // The flip and the fade are started and stopped as a pair, so testing one of them is
            // enough.
            if (!timeBigEvent.IsActive()) {
                engine::Text* text = endClockText.get();
                timeBigEvent = engine::Tweens::Scale(text->transform(), engine::Vector3(-1.0f, 1.0f, 0.0f), kEndClockBeat)
                                   .SetLoops(-1);
                timeFadeEvent = engine::Tweens::Fade(
                                    text, [text] { return text->color.a; }, [text](const float& a) { text->color.a = a; },
                                    kEndClockAlpha, kEndClockBeat)
                                    .SetLoops(-1);
            }
        } else {
            StopEndCountdown();
        }
    }
    // With a threshold of 30 the warning colour runs from 29 down to 1. The tips show at 29 and
    // 28, and at 27 they give way to the no-time panel.
    if (timeLeft > 0 && timeLeft < timeWarnThreshold) {
        SetActive(timeWarningTips, timeLeft > timeWarnThreshold - 3);
        // This second lasts for many frames; the archive flag that ShowNoTimePlane sets is what
        // keeps the panel from being opened again on each of them.
        if (timeLeft == timeWarnThreshold - 3 && !ArchiveData::GetInstance().GetIsShowNoTime()) ShowNoTimePlane();
        if (!timeWarningEvent.IsActive()) {
            engine::Text* text = clockText.get();
            // The colour swings to timeWarnColor and back without end, so it can be anywhere in
            // between when StopClockWarning ends it.
            timeWarningEvent = engine::Tweens::ColorTo(
                                   text, [text] { return text->color; }, [text](const engine::Color& c) { text->color = c; },
                                   timeWarnColor, timeWarnDuration)
                                   .SetLoops(-1, engine::LoopType::Yoyo);
        }
    } else {
        StopClockWarning();
    }
}

// The caller must have checked endClockText. The scale and colour are put back only if a tween was
// running, since nothing else here changes them; the text is hidden either way.
void SimpleHUD::StopEndCountdown()
{
    if (timeBigEvent.IsActive() || timeFadeEvent.IsActive()) {
        timeBigEvent.Kill();
        timeFadeEvent.Kill();
        endClockText->transform().SetLocalScale(endClockScale_);
        endClockText->color = endClockColor_;
    }
    endClockText->gameObject().SetActive(false);
}

// Returns at once when no warning runs, so calling it each frame costs little. An active warning
// implies that clockText was there when it began.
void SimpleHUD::StopClockWarning()
{
    if (!timeWarningEvent.IsActive()) return;
    timeWarningEvent.Kill();
    clockText->color = clockColor_;
}

void SimpleHUD::ShowNoTimePlane()
{
    SetActive(_noTimeFirstPlane, true);
    ArchiveData::GetInstance().SetIsShowNoTime(1);
}

void SimpleHUD::KillEvent()
{
    // The hide still waiting from an earlier kill would cut this banner short. With kills at 0 and
    // 0.6 seconds the banner now stays until 1.6 instead of vanishing at 1.0.
    StopRoutine("HideKill");
    // The streak is shared with HeadShootEvent and is set back to 0 by UpdateBars once hp reaches
    // 0.
    ++_killContinueNum;
    playerLifeKill = _killContinueNum;
    if (_killText) _killText->text = "KILL x" + std::to_string(_killContinueNum);
    if (_killShoot) {
        _killShoot->SetActive(true);
        StartRoutine("HideKill", HideAfter({_killShoot}, kKillBannerTime));
    }
    if (GameManager::Instance) ++GameManager::Instance->killEnemyNum;
    TaskManager::Instance().SaveTaskCount(TaskType::KillCount, 1);
}

// Raises the same streak as KillEvent but leaves the streak text alone, so the new total shows
// with the next KillEvent. Its banner has its own routine name, so the two banners never stop each
// other's timer.
void SimpleHUD::HeadShootEvent()
{
    StopRoutine("HideHeadShot");
    ++_killContinueNum;
    if (_headShoot) {
        _headShoot->SetActive(true);
        StartRoutine("HideHeadShot", HideAfter({_headShoot}, kHeadShotBannerTime));
    }
    if (GameManager::Instance) ++GameManager::Instance->headShotNum;
    TaskManager::Instance().SaveTaskCount(TaskType::HeadShotCount, 1);
}

// Both ids are positions in all_players, so they are checked against its size before use.
void SimpleHUD::ShowKillerInfo(int DierId, int KillerId, KillType killType)
{
    GameController* battle = GameController::instance;
    if (!battle) return;
    const auto& fighters = battle->all_players;
    const auto known = [&](int id) { return id >= 0 && id < static_cast<int>(fighters.size()); };
    // A death nobody caused (a fall) has no line to show.
    if (!known(DierId) || !known(KillerId)) return;
    // Lines destroyed since they were freed are dropped first, so the front one can be used
    // without a test.
    std::erase_if(killInfoList, [](const engine::Ref<KillInfoTips>& tip) { return !tip; });
    // With every line in use this kill is left out of the feed; nothing is queued for later.
    if (killInfoList.empty()) return;
    KillInfoTips* tip = killInfoList.front().get();
    // Taken out while it is on show, so the next kill cannot overwrite it. Freed lines join at the
    // back, so the one that has been free longest is used first.
    killInfoList.erase(killInfoList.begin());
    tip->InitInfo(fighters[static_cast<std::size_t>(DierId)], fighters[static_cast<std::size_t>(KillerId)], killType,
                  battle->IsTeamMode);
}

void SimpleHUD::AddKillTips(KillInfoTips* tip)
{
    if (!tip) return;
    // A line handed back twice must not be listed twice, or two kills would be given the same
    // line.
    if (std::none_of(killInfoList.begin(), killInfoList.end(), [tip](const auto& free) { return free.get() == tip; }))
        killInfoList.emplace_back(tip);
}

// Opens the offer after a death in battle. The button stays locked until the countdown routine
// sets _canRespawn, and a callback still pending from an earlier offer is replaced without being
// called.
void SimpleHUD::ShowRevivalPlane(int targetId, std::function<void(bool)> callback)
{
    _canRespawn = false;
    _revivalCallback = std::move(callback);
    ShowKillerCard(targetId);
    SetActive(revivalPlane, true);
    if (fillAmountText) fillAmountText->gameObject().SetActive(true);
    SetActive(respawnTip, false);
    revivalCountdown = kBattleRevivalWait;
    if (fillAmountText) fillAmountText->text = std::to_string(revivalCountdown);
    // Two countdowns running at once would both lower revivalCountdown, and the wait would pass in
    // half the time.
    StopRoutine("BattleRevivalCountdown");
    StartRoutine("BattleRevivalCountdown", BattleRevivalCountdown());
}

void SimpleHUD::ShowKillerCard(int targetId)
{
    GameController* battle = GameController::instance;
    const bool known = battle && targetId >= 0 && targetId < static_cast<int>(battle->all_players.size());
    // A death without a killer (a fall, an explosion of the scenery) shows no card.
    SetActive(_killerCard, known);
    // Without a known killer every text is emptied and the picture cleared, so nothing of the
    // previous killer remains on the card.
    const PlayerData* killer = known ? &battle->all_players[static_cast<std::size_t>(targetId)] : nullptr;
    if (_killerName) _killerName->text = killer ? killer->name : "";
    if (_killerKillNum) _killerKillNum->text = killer ? std::to_string(killer->kills) : "";
    if (_killerDeathNum) _killerDeathNum->text = killer ? std::to_string(killer->deaths) : "";
    const WeaponItem* weapon = killer ? CarriedWeapon(*killer) : nullptr;
    if (_killerWeapon) _killerWeapon->text = weapon ? weapon->displayName : "";
    if (_killerWeaponImg) ShowWeaponPicture(*_killerWeaponImg, weapon);
}

// With a wait of 3 the text reads 3, 2, 1, 0, and at 0 it makes way for the respawn tip.
// _canRespawn is set last, when the panel already shows that the button works.
engine::Routine SimpleHUD::BattleRevivalCountdown()
{
    // One tick a second, so that the button opens the full wait after the death.
    while (revivalCountdown > 0) {
        co_await engine::Wait(1.0f);
        --revivalCountdown;
        if (fillAmountText) fillAmountText->text = std::to_string(revivalCountdown);
    }
    if (fillAmountText) fillAmountText->gameObject().SetActive(false);
    SetActive(respawnTip, true);
    _canRespawn = true;
}

void SimpleHUD::OnBattleRevivalButton()
{
    if (!_canRespawn || !_revivalCallback) return;
    // Locked again before anything else, so a second press cannot answer the same offer.
    _canRespawn = false;
    SetActive(revivalPlane, false);
    AnswerRevival(true);
}

// Opens the timed offer of the wave mode. It ends in one of two ways: the drain runs out and
// answers no, or the button leads to a video whose result is the answer.
void SimpleHUD::ShowNormalRevivalPlane(std::function<void(bool)> callback)
{
    _revivalCallback = std::move(callback);
    SetActive(revivalNormalPlane, true);
    if (fillAmountNormalImg) {
        // Content cannot name an image's type (the key is the component's), so the bar is made a fill here.
        fillAmountNormalImg->type = engine::Image::Type::Filled;
        fillAmountNormalImg->SetFillAmount(1.0f);
    }
    StopRoutine("NormalRevivalDrain");
    StartRoutine("NormalRevivalDrain", NormalRevivalDrain());
}

engine::Routine SimpleHUD::NormalRevivalDrain()
{
    // The bar follows the time that passed, not the number of frames, so it empties after
    // waitForRevivalTime seconds at any frame rate.
    const float length = static_cast<float>(std::max(waitForRevivalTime, 1));
    float elapsed = 0.0f;
    while (elapsed < length) {
        const float before = engine::Time::time();
        co_await engine::Wait(kRevivalDrainStep);
        elapsed += engine::Time::time() - before;
        // With a length of 5 seconds and 2 elapsed, the bar stands at 0.6.
        if (fillAmountNormalImg) fillAmountNormalImg->SetFillAmount(1.0f - elapsed / length);
    }
    SetActive(revivalNormalPlane, false);
    // Letting the time run out counts as a refusal.
    AnswerRevival(false);
}

void SimpleHUD::OnNormalRevivalButton()
{
    if (!_revivalCallback) return;
    // The drain is stopped before the video starts; otherwise it could run out meanwhile and
    // answer no.
    StopRoutine("NormalRevivalDrain");
    AdvertManager* adverts = AdvertManager::Instance();
    // Without the advert service the offer stays open (it is made only when a video is loaded).
    if (!adverts) return;
    // The result may arrive after the HUD is gone, so the callback holds a Ref and tests it rather
    // than using a plain `this`.
    adverts->ShowRewardAd([self = engine::Ref<SimpleHUD>(this)](bool rewarded) {
        if (!self) return;
        SetActive(self->revivalNormalPlane, false);
        self->AnswerRevival(rewarded);
    });
}

void SimpleHUD::AnswerRevival(bool revive)
{
    // The member is emptied before the call, so each offer is answered at most once, and a
    // callback that opens a new offer does not have its own callback wiped afterwards.
    std::function<void(bool)> answer = std::exchange(_revivalCallback, nullptr);
    if (answer) answer(revive);
}

void SimpleHUD::ShowGameEndEffect(bool isWin)
{
    SetActive(winEffect, isWin);
    SetActive(loseEffect, !isWin);
    SetActive(revivalPlane, false);
    // The match is over, so the countdown must not go on to unlock the respawn button behind the
    // hidden panel.
    StopRoutine("BattleRevivalCountdown");
}

void SimpleHUD::CloseEndGameEffect()
{
    SetActive(winEffect, false);
    SetActive(loseEffect, false);
}

void SimpleHUD::ShowAddHpEffect()
{
    // A second recovery while the effect still shows restarts the full time instead of being cut
    // off by the first timer.
    StopRoutine("HideHpEffect");
    for (const auto& effect : _hpEffectList) SetActive(effect, true);
    if (_hpRecoverAudio) _hpRecoverAudio->Play();
    StartRoutine("HideHpEffect", HideAfter(_hpEffectList, kHpEffectTime));
}

// Works like ShowAddHpEffect but under its own routine name, so both effects can show at once and
// end separately.
void SimpleHUD::ShowAddGodManEffect()
{
    StopRoutine("HideGodManEffect");
    for (const auto& effect : _godManEffectList) SetActive(effect, true);
    if (_godManRecoverAudio) _godManRecoverAudio->Play();
    StartRoutine("HideGodManEffect", HideAfter(_godManEffectList, kGodManEffectTime));
}

// The list is taken by value because the routine outlives the call that started it; a reference to
// a caller's temporary list would dangle after the wait.
engine::Routine SimpleHUD::HideAfter(std::vector<engine::Ref<engine::GameObject>> objects, float seconds)
{
    co_await engine::Wait(seconds);
    for (const auto& object : objects) SetActive(object, false);
}

void SimpleHUD::ShowPickUpPanel(int count, int type)
{
    if (pickUpMessageCount) pickUpMessageCount->text = fmt::format("+{}", count);
    // `type` is a position in pickUpMessageList; one outside the list leaves the previous picture
    // in place.
    if (pickUpMessageImg && type >= 0 && type < static_cast<int>(pickUpMessageList.size()))
        pickUpMessageImg->sprite = pickUpMessageList[static_cast<std::size_t>(type)];
    if (!pickUpMessagePanel) return;
    // Both halves of an earlier message are stopped: the routine would hide the panel too soon,
    // and the tween would go on lowering the alpha.
    StopRoutine("FadePickUpMessage");
    pickUpFade_.Kill();
    pickUpMessagePanel->SetActive(true);
    // An earlier fade may have left the group partly or wholly transparent.
    if (auto* group = pickUpMessagePanel->GetComponent<engine::CanvasGroup>()) group->alpha = 1.0f;
    StartRoutine("FadePickUpMessage", FadePickUpMessage());
}

// Holds the message, fades it, waits as long as the fade takes and then hides the panel. A panel
// without a CanvasGroup stays fully visible until that same moment.
engine::Routine SimpleHUD::FadePickUpMessage()
{
    co_await engine::Wait(kPickUpMessageTime);
    // Tested again after the wait, since the panel may have gone in the meantime.
    if (auto* group = pickUpMessagePanel ? pickUpMessagePanel->GetComponent<engine::CanvasGroup>() : nullptr)
        pickUpFade_ = engine::Tweens::Fade(
            group, [group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, 0.0f, kPickUpFadeTime);
    co_await engine::Wait(kPickUpFadeTime);
    SetActive(pickUpMessagePanel, false);
}

// Does not ask the archive whether the hint was shown before; that decision is the caller's. The
// weapon button closes it again.
void SimpleHUD::ShowNoBulletPlane()
{
    SetActive(_noBulletFirstPlane, true);
    ArchiveData::GetInstance().SetIsShowNoBullet(1);
}

// Toggles the map, so the same button also brings it back.
void SimpleHUD::CloseMapFun()
{
    if (miniMap) miniMap->SetShown(!miniMap->IsShown());
}

// Ties field names to members for the content. What Awake finds by name, such as the settings
// object and its button, is not listed, and neither is running state such as the streak or the
// tweens.
void SimpleHUD::Describe(engine::FieldList<SimpleHUD> fields)
{
    fields.Field("player", &SimpleHUD::player)
        .Field("PlayerWeaponsComponent", &SimpleHUD::PlayerWeaponsComponent)
        .Field("team1Text", &SimpleHUD::team1Text)
        .Field("team2Text", &SimpleHUD::team2Text)
        .Field("hpSlider", &SimpleHUD::hpSlider)
        .Field("shieldpSlider", &SimpleHUD::shieldpSlider)
        .Field("clipBtn", &SimpleHUD::clipBtn)
        .Field("clipWeaponImg", &SimpleHUD::clipWeaponImg)
        .Field("clipTextLeft", &SimpleHUD::clipTextLeft)
        .Field("clipTextRight", &SimpleHUD::clipTextRight)
        .Field("clockText", &SimpleHUD::clockText)
        .Field("endClockText", &SimpleHUD::endClockText)
        .Field("teamTimeContainer", &SimpleHUD::teamTimeContainer)
        .Field("soloTimeContainer", &SimpleHUD::soloTimeContainer)
        .Field("soloMaxText", &SimpleHUD::soloMaxText)
        .Field("soloWinText", &SimpleHUD::soloWinText)
        .Field("timeWarningTips", &SimpleHUD::timeWarningTips)
        .Field("revivalPlane", &SimpleHUD::revivalPlane)
        .Field("revivalNormalPlane", &SimpleHUD::revivalNormalPlane)
        .Field("fillAmountText", &SimpleHUD::fillAmountText)
        .Field("fillAmountNormalImg", &SimpleHUD::fillAmountNormalImg)
        .Field("respawnTip", &SimpleHUD::respawnTip)
        .Field("_showRevivalVideoBtn", &SimpleHUD::_showRevivalVideoBtn)
        .Field("_showNormalRevivalVideoBtn", &SimpleHUD::_showNormalRevivalVideoBtn)
        .Field("_killerCard", &SimpleHUD::_killerCard)
        .Field("_killerName", &SimpleHUD::_killerName)
        .Field("_killerKillNum", &SimpleHUD::_killerKillNum)
        .Field("_killerDeathNum", &SimpleHUD::_killerDeathNum)
        .Field("_killerWeapon", &SimpleHUD::_killerWeapon)
        .Field("_killerWeaponImg", &SimpleHUD::_killerWeaponImg)
        .Field("_hpEffectList", &SimpleHUD::_hpEffectList)
        .Field("_hpRecoverAudio", &SimpleHUD::_hpRecoverAudio)
        .Field("_godManEffectList", &SimpleHUD::_godManEffectList)
        .Field("_godManRecoverAudio", &SimpleHUD::_godManRecoverAudio)
        .Field("winEffect", &SimpleHUD::winEffect)
        .Field("loseEffect", &SimpleHUD::loseEffect)
        .Field("pickUpMessagePanel", &SimpleHUD::pickUpMessagePanel)
        .Field("pickUpMessageCount", &SimpleHUD::pickUpMessageCount)
        .Field("pickUpMessageImg", &SimpleHUD::pickUpMessageImg)
        .Field("pickUpMessageList", &SimpleHUD::pickUpMessageList)
        .Field("_noBulletFirstPlane", &SimpleHUD::_noBulletFirstPlane)
        .Field("_noTimeFirstPlane", &SimpleHUD::_noTimeFirstPlane)
        .Field("_infoBtn", &SimpleHUD::_infoBtn)
        .Field("killInfoPlane", &SimpleHUD::killInfoPlane)
        .Field("mapBtn", &SimpleHUD::mapBtn)
        .Field("miniMap", &SimpleHUD::miniMap)
        .Field("_headShoot", &SimpleHUD::_headShoot)
        .Field("_killShoot", &SimpleHUD::_killShoot)
        .Field("_killText", &SimpleHUD::_killText)
        .Field("timeWarnThreshold", &SimpleHUD::timeWarnThreshold)
        .Field("timeWarnDuration", &SimpleHUD::timeWarnDuration)
        .Field("timeWarnColor", &SimpleHUD::timeWarnColor)
        .Field("waitForRevivalTime", &SimpleHUD::waitForRevivalTime);
}

} // namespace game
