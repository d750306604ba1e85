#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/enemies/KillType.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class FPSPlayer;
class GameController;
class GameControllerNormalMode;
class KillInfoPlane;
class KillInfoTips;
class MiniMap;
class PlayerWeapons;

// The in-match heads-up display: health and shield bars, ammunition and the weapon picture, the
// battle score and clock or the wave's enemy count, the kill and headshot banners with the
// streak, the battle kill feed, both revival offers, short effects and the one-time hints. One
// per match scene, reached through Instance().
class SimpleHUD : public engine::Behaviour {
public:
    static SimpleHUD* Instance() { return instance_; }

    // Bar widths at full health and full shields.
    static constexpr float kHpBarWidth = 360.0f;
    static constexpr float kShieldBarWidth = 368.0f;
    // The battle revival may be taken this long after the death.
    static constexpr int kBattleRevivalWait = 8;
    // The last seconds of a battle flip the big countdown.
    static constexpr int kEndCountdownSeconds = 5;
    // How long the pickup message stays before it fades, and the fade.
    static constexpr float kPickUpMessageTime = 3.0f;
    static constexpr float kPickUpFadeTime = 3.0f;
    static constexpr float kHpEffectTime = 1.0f;
    static constexpr float kGodManEffectTime = 3.0f;

    // Scene references; the player and its inventory are found at start when not set.
    engine::Ref<FPSPlayer> player;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<engine::Text> team1Text;
    engine::Ref<engine::Text> team2Text;
    engine::Ref<engine::RectTransform> hpSlider;
    engine::Ref<engine::RectTransform> shieldpSlider;
    engine::Ref<engine::Button> clipBtn;
    engine::Ref<engine::Image> clipWeaponImg;
    engine::Ref<engine::Text> clipTextLeft;
    engine::Ref<engine::Text> clipTextRight;
    engine::Ref<engine::Text> clockText;
    engine::Ref<engine::Text> endClockText;
    engine::Ref<engine::GameObject> teamTimeContainer;
    engine::Ref<engine::GameObject> soloTimeContainer;
    engine::Ref<engine::Text> soloMaxText;
    engine::Ref<engine::Text> soloWinText;
    engine::Ref<engine::GameObject> timeWarningTips;
    engine::Ref<engine::GameObject> revivalPlane;
    engine::Ref<engine::GameObject> revivalNormalPlane;
    engine::Ref<engine::Text> fillAmountText;
    engine::Ref<engine::Image> fillAmountNormalImg;
    engine::Ref<engine::GameObject> respawnTip;
    engine::Ref<engine::Button> _showRevivalVideoBtn;
    engine::Ref<engine::Button> _showNormalRevivalVideoBtn;
    engine::Ref<engine::GameObject> _killerCard;
    engine::Ref<engine::Text> _killerName;
    engine::Ref<engine::Text> _killerKillNum;
    engine::Ref<engine::Text> _killerDeathNum;
    engine::Ref<engine::Text> _killerWeapon;
    engine::Ref<engine::Image> _killerWeaponImg;
    std::vector<engine::Ref<engine::GameObject>> _hpEffectList;
    engine::Ref<engine::AudioSource> _hpRecoverAudio;
    std::vector<engine::Ref<engine::GameObject>> _godManEffectList;
    engine::Ref<engine::AudioSource> _godManRecoverAudio;
    engine::Ref<engine::GameObject> winEffect;
    engine::Ref<engine::GameObject> loseEffect;
    // The pickup message; it fades through its canvas group when it has one.
    engine::Ref<engine::GameObject> pickUpMessagePanel;
    engine::Ref<engine::Text> pickUpMessageCount;
    engine::Ref<engine::Image> pickUpMessageImg;
    // Pickup pictures by pickup type (0 health, 1 ammunition, 2 grenades).
    std::vector<engine::SpriteHandle> pickUpMessageList;
    engine::Ref<engine::GameObject> _noBulletFirstPlane;
    engine::Ref<engine::GameObject> _noTimeFirstPlane;
    engine::Ref<engine::Button> _infoBtn;
    engine::Ref<KillInfoPlane> killInfoPlane;
    engine::Ref<engine::Button> mapBtn;
    engine::Ref<MiniMap> miniMap;
    engine::Ref<engine::GameObject> _headShoot;
    engine::Ref<engine::GameObject> _killShoot;

    // Found by name at wake-up.
    engine::Ref<engine::GameObject> settingObj;
    engine::Ref<engine::Button> settingBtn;
    engine::Ref<engine::Text> _killText;

    // Tuning.
    std::int32_t timeWarnThreshold = 30;
    float timeWarnDuration = 1.0f;
    engine::Color timeWarnColor{1.0f, 0.0f, 0.0f, 1.0f};
    // Seconds the wave revival offer stays open.
    std::int32_t waitForRevivalTime = 5;

    // State.
    std::int32_t _killContinueNum = 0;
    // The streak after the latest kill; the agents' kill sounds read it.
    std::int32_t playerLifeKill = 0;
    bool _canRespawn = false;
    // The battle revival's seconds still to wait.
    std::int32_t revivalCountdown = 0;
    std::vector<engine::Ref<KillInfoTips>> killInfoList;
    std::int32_t hp = 0;
    std::int32_t shield = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void KillEvent();
    void HeadShootEvent();
    // A battle death for the kill feed; nothing shows while every line is on screen.
    void ShowKillerInfo(int DierId, int KillerId, KillType killType);
    void AddKillTips(KillInfoTips* tip);
    // Revival offers after the player's death; the callback hears the answer exactly once.
    void ShowRevivalPlane(int targetId, std::function<void(bool)> callback);
    void ShowNormalRevivalPlane(std::function<void(bool)> callback);
    // The open offer's answer; taken out when it is given, so that it is given once.
    std::function<void(bool)> _revivalCallback;
    void ShowGameEndEffect(bool isWin);
    void CloseEndGameEffect();
    void ShowAddHpEffect();
    void ShowAddGodManEffect();
    void ShowPickUpPanel(int count, int type);
    void ShowNoBulletPlane();
    void ShowNoTimePlane();
    // The map button: shows or hides the minimap.
    void CloseMapFun();

    // The frame's battle texts for `timeLeft` seconds still to play.
    void ShowBattleClock(int timeLeft);

    static void Describe(engine::FieldList<SimpleHUD> fields);

private:
    void BindButtons();
    void ShowLayoutForMode();
    void UpdateWeaponTexts();
    void UpdateBars();
    void UpdateScores();
    void SetBarWidth(engine::RectTransform* bar, float width);
    void ShowKillerCard(int targetId);
    void OnBattleRevivalButton();
    void OnNormalRevivalButton();
    void AnswerRevival(bool revive);
    void StopEndCountdown();
    void StopClockWarning();

    engine::Routine HideAfter(std::vector<engine::Ref<engine::GameObject>> objects, float seconds);
    engine::Routine BattleRevivalCountdown();
    engine::Routine NormalRevivalDrain();
    engine::Routine FadePickUpMessage();

    static inline SimpleHUD* instance_ = nullptr;
    engine::Tween timeWarningEvent;
    engine::Tween timeBigEvent;
    engine::Tween timeFadeEvent;
    engine::Tween pickUpFade_;
    engine::Color clockColor_;
    engine::Vector3 endClockScale_{1.0f, 1.0f, 1.0f};
    engine::Color endClockColor_;
    // The catalogue position whose picture the weapon button shows; -1 before the first.
    int shownWeaponPicture_ = -1;
};

} // namespace game
