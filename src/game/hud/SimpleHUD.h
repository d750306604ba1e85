#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldListFwd.h"
#include "game/enemies/KillType.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Text;
}

namespace game {

// The in-match heads-up display: the kill and headshot banners with the kill streak, and the
// one-time out-of-ammunition hint, the pickup message and the healing effect. One per match scene, reached through Instance().
class SimpleHUD : public engine::Behaviour {
public:
    static SimpleHUD* Instance() { return instance_; }
    // The pickup message stays this long (it then fades in the full layout).
    static constexpr float kPickUpMessageTime = 6.0f;

    std::int32_t _killContinueNum = 0;
    std::int32_t playerLifeKill = 0;
    engine::Ref<engine::GameObject> _headShoot;
    engine::Ref<engine::GameObject> _killShoot;
    engine::Ref<engine::Text> _killText;
    engine::Ref<engine::GameObject> _noBulletFirstPlane;
    // Pickup message: the panel, its "+count" text and one icon object per type (0 health,
    // 1 ammunition, 2 grenades).
    engine::Ref<engine::GameObject> pickUpMessagePanel;
    engine::Ref<engine::Text> pickUpMessageCount;
    std::vector<engine::Ref<engine::GameObject>> pickUpMessageList;
    std::vector<engine::Ref<engine::GameObject>> _hpEffectList;

    void Awake() override;
    void OnDestroy() override;

    void KillEvent();
    void HeadShootEvent();
    void ShowNoBulletPlane();
    // Revival offers after the player's death; the callback takes the player's answer.
    void ShowRevivalPlane(int targetId, std::function<void(bool)> callback);
    void ShowNormalRevivalPlane(std::function<void(bool)> callback);

    // The battle revival may be taken only after its wait.
    bool _canRespawn = false;
    // The answer to the open revival offer goes here.
    std::function<void(bool)> _revivalCallback;
    void ShowPickUpPanel(int count, int type);
    void ShowAddHpEffect();

    // The end-of-match banner: one picture for a win and one for a loss.
    engine::Ref<engine::GameObject> winEffect;
    engine::Ref<engine::GameObject> loseEffect;
    void ShowGameEndEffect(bool isWin);
    void CloseEndGameEffect();

    // The battle's kill feed: who killed whom and how, newest last, the last few kept.
    struct KillerInfo {
        int dierId = 0;
        int killerId = 0;
        KillType killType = KillType::ShotGun;
    };
    static constexpr std::size_t kKillFeedLines = 4;
    std::vector<KillerInfo> killerInfos;
    void ShowKillerInfo(int DierId, int killerId, KillType killType);
    // The protection of a player back from the dead, shown while it lasts.
    static constexpr float kGodManEffectTime = 3.0f;
    engine::Ref<engine::GameObject> godManEffect;
    void ShowAddGodManEffect();

    static void Describe(engine::FieldList<SimpleHUD> fields);

private:
    engine::Routine HideAfter(engine::Ref<engine::GameObject> banner, float seconds);
    static inline SimpleHUD* instance_ = nullptr;
};

} // namespace game
