#include "game/agents/BaseScript.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"

namespace game {

void BaseScript::CheckToSeeIfWeShouldDodge()
{
    // A dodge sidesteps from a noticed target; until the agent can notice anyone it stands its ground.
}

void BaseScript::StaggerAgent()
{
    if (isDodging || isMeleeing || inParkour || isStaggered) return;
    isStaggered = true;
    StartRoutine("Stagger", Stagger());
}

engine::Routine BaseScript::Stagger()
{
    co_await engine::Wait(staggerTime);
    isStaggered = false;
}

void BaseScript::KillAI()
{
    if (!enabled()) return;
    SetEnabled(false);
    // The body lies as a ragdoll for a while before it goes.
    engine::Object::Destroy(&gameObject(), timeUntilBodyIsDestroyedAfterDeath);
}

void BaseScript::Describe(engine::FieldList<BaseScript> fields)
{
    fields.Field("shouldFireFromCover", &BaseScript::shouldFireFromCover)
        .Field("shouldTryAndDodge", &BaseScript::shouldTryAndDodge)
        .Field("canOverrideBehaviour", &BaseScript::canOverrideBehaviour)
        .Field("staggerTime", &BaseScript::staggerTime)
        .Field("timeUntilBodyIsDestroyedAfterDeath", &BaseScript::timeUntilBodyIsDestroyedAfterDeath);
}

} // namespace game
