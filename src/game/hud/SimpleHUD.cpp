#include "game/hud/SimpleHUD.h"

#include "engine/data/FieldCodec.h"
#include "engine/ui/Text.h"
#include "game/archive/ArchiveData.h"
#include "game/match/GameManager.h"
#include "game/progression/TaskManager.h"

#include <string>
#include <utility>

namespace game {

void SimpleHUD::Awake()
{
    instance_ = this;
}

void SimpleHUD::OnDestroy()
{
    if (instance_ == this) instance_ = nullptr;
}

void SimpleHUD::ShowRevivalPlane(int, std::function<void(bool)> callback)
{
    _canRespawn = false;
    _revivalCallback = std::move(callback);
}

void SimpleHUD::ShowNormalRevivalPlane(std::function<void(bool)> callback)
{
    _revivalCallback = std::move(callback);
}

void SimpleHUD::KillEvent()
{
    StopRoutine("HideKill");
    ++_killContinueNum;
    playerLifeKill = _killContinueNum;
    if (_killText) _killText->text = "KILL x" + std::to_string(_killContinueNum);
    if (_killShoot) {
        _killShoot->SetActive(true);
        StartRoutine("HideKill", HideAfter(_killShoot, 1.0f));
    }
    if (GameManager::Instance) ++GameManager::Instance->killEnemyNum;
    TaskManager::Instance().SaveTaskCount(TaskType::KillCount, 1);
}

void SimpleHUD::HeadShootEvent()
{
    StopRoutine("HideHeadShot");
    ++_killContinueNum;
    if (_headShoot) {
        _headShoot->SetActive(true);
        StartRoutine("HideHeadShot", HideAfter(_headShoot, 1.5f));
    }
    if (GameManager::Instance) ++GameManager::Instance->headShotNum;
    TaskManager::Instance().SaveTaskCount(TaskType::HeadShotCount, 1);
}

void SimpleHUD::ShowNoBulletPlane()
{
    if (_noBulletFirstPlane) _noBulletFirstPlane->SetActive(true);
    ArchiveData::GetInstance().SetIsShowNoBullet(1);
}

void SimpleHUD::ShowPickUpPanel(int count, int type)
{
    if (pickUpMessageCount) {
        std::string message(1, '+');
        message += std::to_string(count);
        pickUpMessageCount->text = std::move(message);
    }
    for (std::size_t i = 0; i < pickUpMessageList.size(); ++i)
        if (pickUpMessageList[i]) pickUpMessageList[i]->SetActive(static_cast<int>(i) == type);
    if (pickUpMessagePanel) {
        StopRoutine("HidePickUp");
        pickUpMessagePanel->SetActive(true);
        StartRoutine("HidePickUp", HideAfter(pickUpMessagePanel, kPickUpMessageTime));
    }
}

void SimpleHUD::ShowAddHpEffect()
{
    StopRoutine("HideHpEffect");
    for (const engine::Ref<engine::GameObject>& effect : _hpEffectList) {
        if (!effect) continue;
        effect->SetActive(true);
        StartRoutine("HideHpEffect", HideAfter(effect, 1.0f));
    }
}

engine::Routine SimpleHUD::HideAfter(engine::Ref<engine::GameObject> banner, float seconds)
{
    co_await engine::Wait(seconds);
    if (banner) banner->SetActive(false);
}

void SimpleHUD::ShowGameEndEffect(bool isWin)
{
    if (winEffect) winEffect->SetActive(isWin);
    if (loseEffect) loseEffect->SetActive(!isWin);
}

void SimpleHUD::CloseEndGameEffect()
{
    if (winEffect) winEffect->SetActive(false);
    if (loseEffect) loseEffect->SetActive(false);
}

void SimpleHUD::ShowKillerInfo(int DierId, int killerId, KillType killType)
{
    if (killerInfos.size() == kKillFeedLines) killerInfos.erase(killerInfos.begin());
    killerInfos.push_back({DierId, killerId, killType});
}

void SimpleHUD::ShowAddGodManEffect()
{
    if (!godManEffect) return;
    StopRoutine("HideGodMan");
    godManEffect->SetActive(true);
    StartRoutine("HideGodMan", HideAfter(godManEffect, kGodManEffectTime));
}

void SimpleHUD::Describe(engine::FieldList<SimpleHUD> fields)
{
    fields.Field("_headShoot", &SimpleHUD::_headShoot)
        .Field("godManEffect", &SimpleHUD::godManEffect)
        .Field("_killShoot", &SimpleHUD::_killShoot)
        .Field("_killText", &SimpleHUD::_killText)
        .Field("_noBulletFirstPlane", &SimpleHUD::_noBulletFirstPlane)
        .Field("pickUpMessagePanel", &SimpleHUD::pickUpMessagePanel)
        .Field("pickUpMessageCount", &SimpleHUD::pickUpMessageCount)
        .Field("pickUpMessageList", &SimpleHUD::pickUpMessageList)
        .Field("_hpEffectList", &SimpleHUD::_hpEffectList)
        .Field("winEffect", &SimpleHUD::winEffect)
        .Field("loseEffect", &SimpleHUD::loseEffect);
}

} // namespace game
