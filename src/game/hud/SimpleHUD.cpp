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

engine::Routine SimpleHUD::HideAfter(engine::Ref<engine::GameObject> banner, float seconds)
{
    co_await engine::Wait(seconds);
    if (banner) banner->SetActive(false);
}

void SimpleHUD::Describe(engine::FieldList<SimpleHUD> fields)
{
    fields.Field("_headShoot", &SimpleHUD::_headShoot)
        .Field("_killShoot", &SimpleHUD::_killShoot)
        .Field("_killText", &SimpleHUD::_killText)
        .Field("_noBulletFirstPlane", &SimpleHUD::_noBulletFirstPlane);
}

} // namespace game
