/*
 * Looks along the player's camera for a zombie at a short unscaled interval and writes its health
 * into a text label. Update runs FindTrackedEnemy when the interval has passed; that leaves the
 * part it hit in m_CurrentTrackedEnemy, and ShowLabel reads it every frame, so the number stays
 * current between casts. Start fills in only the references that are still unset.
 */
#include "game/hud/NameTips.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/FighterRoster.h"
#include "game/hud/FighterQuery.h"
#include "game/player/FPSPlayer.h"

#include <cmath>
#include <string>

namespace game {

void NameTips::Start()
{
    if (!nameLable) nameLable = GetComponent<engine::Text>();
    if (!Player) Player = engine::GameObject::FindObjectOfType<FPSPlayer>();
    if (!m_PlayerCamera) m_PlayerCamera = engine::Camera::main();
}

// Rounds to the nearest whole percent, so 56.6 gives "HP: 57%", while 0.4 rounds to 0 and gives
// "HP: %".
std::string NameTips::HpText(float percent)
{
    const long whole = std::lround(percent);
    return whole == 0 ? "HP: %" : "HP: " + std::to_string(whole) + "%";
}

void NameTips::Update()
{
    // The label is all the sight cast is for, and nobody reads it in batch mode.
    if (engine::Application::isBatchMode) return;
    // Unscaled time keeps the search going while game time is slowed or stopped. While this test
    // fails the last tracked enemy is kept, and ShowLabel goes on reading it.
    if (!m_Interacting && Player && Player->hitPoints >= 1.0f && engine::Time::unscaledTime() >= nextSight_) {
        nextSight_ = engine::Time::unscaledTime() + kSightInterval;
        FindTrackedEnemy();
    }
    ShowLabel();
}

void NameTips::FindTrackedEnemy()
{
    // Cleared first, so that each early return below leaves no target and the label goes dark.
    m_CurrentTrackedEnemy = nullptr;
    if (!m_PlayerCamera) return;
    const engine::Transform& eye = m_PlayerCamera->transform();
    const glm::vec3 from = eye.position();
    const glm::vec3 view = eye.forward();
    // Only a zombie with hit points shows; without one near the view the sweep cannot find one.
    bool zombieNear = false;
    FighterRoster::ForEachZombie([&](const CharacterDamage& zombie) {
        if (!zombieNear && zombie.hitPoints > 1.0f)
            zombieNear = FighterQuery::HasPartNear(zombie.gameObject(), from,
                                                   from + view * engine::Physics::kMaxQueryDistance,
                                                   AssistedTargetingRadius);
    });
    if (!zombieNear) return;
    engine::RaycastHit hit;
    // The sphere forgives an aim that is slightly off. It tests enemyMask alone and so passes
    // through walls, which is why the line to the hit point is tested afterwards.
    if (!engine::Physics::SphereCast(from, AssistedTargetingRadius, view, hit, engine::Physics::kMaxQueryDistance,
                                     enemyMask))
        return;
    // Anything but the enemies themselves and the see-through layers hides the enemy.
    const int blocking = ~(enemyMask | IgnoreMask);
    if (engine::Physics::Linecast(from, hit.point, blocking)) return;
    m_CurrentTrackedEnemy = hit.transform;
}

void NameTips::ShowLabel()
{
    if (!nameLable) return;
    // The cast may have hit a limb, so the zombie's record is looked for in the parents as well.
    const CharacterDamage* zombie =
        m_CurrentTrackedEnemy ? m_CurrentTrackedEnemy->gameObject().GetComponentInParent<CharacterDamage>() : nullptr;
    // The same limit as in FindTrackedEnemy, tested each frame, so a zombie that dies between two
    // casts loses its label at once.
    const bool shown = zombie && zombie->hitPoints > 1.0f;
    nameLable->SetEnabled(shown);
    if (shown) nameLable->text = HpText(zombie->GetNowHpPercent());
}

void NameTips::Describe(engine::FieldList<NameTips> fields)
{
    fields.Field("Player", &NameTips::Player)
        .Field("nameLable", &NameTips::nameLable)
        .Field("enemyMask", &NameTips::enemyMask)
        .Field("IgnoreMask", &NameTips::IgnoreMask)
        .Field("AssistedTargetingRadius", &NameTips::AssistedTargetingRadius)
        .Field("m_PlayerCamera", &NameTips::m_PlayerCamera);
}

} // namespace game
