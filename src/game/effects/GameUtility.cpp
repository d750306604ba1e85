/*
 * Offers a name search through a hierarchy, delayed callbacks and toast messages. The search is
 * static and needs no instance, while delays run as routines on the object itself. instance_ holds
 * whichever object woke last.
 */
#include "game/effects/GameUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "game/effects/Tips.h"
#include "game/match/GameControllerNormalMode.h"

namespace game {

namespace {
constexpr const char* kDelayRoutine = "DelayTime";
}

void GameUtility::Awake() { instance_ = this; }

void GameUtility::OnDestroy()
{
    // An older instance destroyed late must not clear the pointer of a newer one.
    if (instance_ == this) instance_ = nullptr;
}

engine::Transform* GameUtility::FindDeepChild(engine::Transform& target_parent, std::string_view childName)
{
    // The whole level is checked before going deeper, so a direct child wins over a deeper
    // namesake under an earlier sibling. The starting transform itself is not compared.
    for (engine::Transform* child : target_parent.children())
        if (child->gameObject().name() == childName) return child;
    for (engine::Transform* child : target_parent.children())
        if (engine::Transform* found = FindDeepChild(*child, childName)) return found;
    return nullptr;
}

void GameUtility::DelayTime(float time, std::function<void()> callBack, bool isInGame)
{
    // All delays share one routine name, the one stopAllDelayTime passes to StopRoutine.
    StartRoutine(kDelayRoutine, DelayRoutine(time, std::move(callBack), isInGame));
}

void GameUtility::stopAllDelayTime() { StopRoutine(kDelayRoutine); }

engine::Routine GameUtility::DelayRoutine(float time, std::function<void()> callBack, bool isInGame)
{
    co_await engine::WaitRealtime(time);
    if (!callBack) co_return;
    // Checked after the wait, so a match that ended meanwhile drops the callback.
    if (isInGame && !GameControllerNormalMode::instance) co_return;
    callBack();
}

void GameUtility::CreateDoMoveTips(const std::string& content, float waittingTime)
{
    const engine::Prefab toast = engine::Resources::LoadPrefab(kTipsTemplate);
    if (!toast) {
        engine::Log::Error("GameUtility: no toast template at '{}'; message was: {}", kTipsTemplate, content);
        return;
    }
    engine::GameObject* shown = engine::Instantiate(toast);
    // A template without Tips cannot time itself, so it is removed here after the same wait.
    if (Tips* tips = shown ? shown->GetComponent<Tips>() : nullptr)
        tips->ShowTips(content, waittingTime);
    else if (shown)
        engine::Object::Destroy(shown, waittingTime);
}

void GameUtility::Describe(engine::FieldList<GameUtility>) {}

} // namespace game
