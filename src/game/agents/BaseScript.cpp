#include "game/agents/BaseScript.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/agents/GunScript.h"
#include "game/enemies/HealthScript.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"

#include <algorithm>
#include <initializer_list>

namespace game {

namespace {

engine::GameObject* Child(engine::Transform& parent, std::string_view path)
{
    engine::Transform* found = parent.Find(path);
    return found ? &found->gameObject() : nullptr;
}

template <class T>
T* ChildComponent(engine::Transform& parent, std::string_view path)
{
    engine::Transform* found = parent.Find(path);
    return found ? found->GetComponent<T>() : nullptr;
}

// Content cannot name an image's kind (its "type" key names the component), so bars become fills here.
engine::Image* AsFill(engine::Image* image)
{
    if (image) image->type = engine::Image::Type::Filled;
    return image;
}

float Fill(float value, float full)
{
    return full > 0.0f ? std::clamp(value / full, 0.0f, 1.0f) : 0.0f;
}

} // namespace

void BaseScript::Awake()
{
    if (!healthScript) healthScript = GetComponent<HealthScript>();
    if (!gunScript) gunScript = GetComponent<GunScript>();
    if (!teamState) teamState = Child(transform(), "State Canvas");
    if (!hpState) hpState = Child(transform(), "Health Canvas");
    if (!sliderHp) sliderHp = AsFill(ChildComponent<engine::Image>(transform(), "Health Canvas/Value"));
    if (!sliderShield) sliderShield = AsFill(ChildComponent<engine::Image>(transform(), "State Canvas/Shield"));
    if (!nameText) nameText = ChildComponent<engine::Text>(transform(), "State Canvas/Name");
}

void BaseScript::Update()
{
    UpdateBars();
}

void BaseScript::OnDisable()
{
    UpdateBars();
}

void BaseScript::UpdateBars()
{
    if (!teamState || !hpState) return;
    const bool alive = healthScript && healthScript->enabled();
    teamState->SetActive(alive);
    hpState->SetActive(alive && healthScript->IsGetHurt());
    if (!alive) return;
    if (engine::Camera* camera = engine::Camera::main()) {
        const glm::vec3 cameraPos = camera->transform().position();
        for (engine::GameObject* bar : {teamState.get(), hpState.get()}) {
            const float scale = std::max(glm::distance(bar->transform().position(), cameraPos) * 0.125f, 1.0f);
            bar->transform().SetLocalScale(glm::vec3(scale, scale, 0.0f));
            bar->transform().LookAt(cameraPos);
        }
    }
    const HealthScript& health = *healthScript;
    if (GameController* battle = GameController::instance) {
        if (sliderShield) {
            sliderShield->gameObject().SetActive(true);
            sliderShield->SetFillAmount(Fill(health.shields, health.maxShields));
        }
        if (sliderHp) sliderHp->SetFillAmount(Fill(health.health, battle->EnemyHealthAdd() + 100.0f));
        const int fighter = gunScript ? gunScript->targetId : -1;
        if (nameText && fighter >= 0 && fighter < static_cast<int>(battle->all_players.size()))
            nameText->text = battle->all_players[static_cast<std::size_t>(fighter)].name;
    } else if (GameControllerNormalMode* solo = GameControllerNormalMode::instance) {
        const float full = solo->enemyHealthAdd + (solo->isZombieMode ? 600.0f : 100.0f);
        if (sliderHp) sliderHp->SetFillAmount(Fill(health.health, full));
    }
}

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
