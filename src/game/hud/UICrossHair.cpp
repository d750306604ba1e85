#include "game/hud/UICrossHair.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/archive/ArchiveData.h"
#include "game/events/EventDispatcher.h"
#include "game/events/EventStringEnum.h"
#include "game/enemies/TargetScript.h"
#include "game/hud/FighterQuery.h"
#include "game/player/FPSPlayer.h"
#include "game/player/InputControl.h"
#include "game/player/SmoothMouseLook.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

namespace game {

namespace {

EventManager& Events()
{
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

} // namespace

void UICrossHair::Awake()
{
    ChangeAimStyle();
}

void UICrossHair::Start()
{
    if (!player) player = engine::GameObject::FindObjectOfType<FPSPlayer>();
    if (!inputControl) inputControl = engine::GameObject::FindObjectOfType<InputControl>();
    if (!smoothLook) smoothLook = engine::GameObject::FindObjectOfType<SmoothMouseLook>();
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = engine::GameObject::FindObjectOfType<PlayerWeapons>();
    if (!m_PlayerCamera) m_PlayerCamera = engine::Camera::main();
    // The crosshair is the image the input widens while firing and hides under some scopes.
    if (inputControl && !inputControl->RootContent) inputControl->RootContent = engine::RectTransform::Of(&transform());
    Events().AddEventListener(EventStringEnum::OnAimChanged, this, &UICrossHair::ChangeAimStyle);
    subscribed_ = true;
}

void UICrossHair::OnDestroy()
{
    if (subscribed_) Events().RemoveEventListener(EventStringEnum::OnAimChanged, this, &UICrossHair::ChangeAimStyle);
}

void UICrossHair::ChangeAimStyle()
{
    const float radius = ArchiveData::GetInstance().GetAutoAimIsOn() ? kAssistRadius : 0.0f;
    AssistedTargetingRadius = radius;
    AssistedTargetingTrackingRadius = radius;
}

WeaponBehavior* UICrossHair::CurrentWeapon() const
{
    return PlayerWeaponsComponent ? PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get() : nullptr;
}

bool UICrossHair::IsTarget(const engine::GameObject& part)
{
    // Asked several times a frame; the player's record is looked up again only once it is gone.
    if (!playersTarget_ && player) playersTarget_ = player->GetComponent<TargetScript>();
    return FighterQuery::IsAlive(part) && !FighterQuery::IsPlayersTeamMate(part, playersTarget_.get());
}

void UICrossHair::Update()
{
    const WeaponBehavior* weapon = CurrentWeapon();
    m_Interacting = weapon && weapon->NeedAssit;
    bool autoShoot = false;
    if (m_Interacting && player && player->hitPoints >= 1.0f) {
        updateTime -= engine::Time::timeScale();
        if (updateTime < 0.0f) {
            updateTime = updateTimeSpeed;
            EnemyCheck();
            TrackEnemy();
        }
        autoShoot = ArchiveData::GetInstance().GetAutoShootIsOn() && m_CurrentTrackedEnemy &&
                    IsTarget(m_CurrentTrackedEnemy->gameObject());
    }
    if (inputControl) inputControl->autoShoot = autoShoot;
}

void UICrossHair::EnemyCheck()
{
    m_CurrentTrackedEnemy = nullptr;
    const WeaponBehavior* weapon = CurrentWeapon();
    if (!weapon || !m_PlayerCamera) return;
    if (player && player->zoomed && weapon->zoomIsBlock) return;
    const engine::Transform& eye = m_PlayerCamera->transform();
    const glm::vec3 origin = eye.position();
    const glm::vec3 view = eye.forward();
    engine::RaycastHit hit;
    if (CastSight(origin, view, weapon->range, hit) && IsTarget(*hit.gameObject)) {
        m_CurrentTrackedEnemy = hit.transform;
        return;
    }
    if (AssistedTargetingRadius <= 0.0f) return;
    // The sweep sets bodies far from its path aside before any exact test, for less than a walk
    // over every part of every enemy to rule it out would cost.
    if (!engine::Physics::SphereCast(origin, AssistedTargetingRadius, view, hit, weapon->range, EnemyMask)) return;
    engine::Transform* nearCentre = hit.transform;
    // Near the centre counts only when nothing stands between the eye and the enemy.
    engine::RaycastHit sight;
    if (engine::Physics::Linecast(origin, hit.point, sight, kSightMask) && IsTarget(*sight.gameObject))
        m_CurrentTrackedEnemy = nearCentre;
}

bool UICrossHair::CastSight(const glm::vec3& origin, const glm::vec3& view, float range, engine::RaycastHit& hit)
{
    // The view moves little from one check to the next, so the ray most likely hits about as far
    // as last time: it looks that far first, which costs less than the whole range, and the first
    // hit that near is the first hit of the whole ray. Only without one there does it look on.
    const float near = lastSightDistance_ + kSightSlack;
    bool found = lastSightDistance_ >= 0.0f && near < range && engine::Physics::Raycast(origin, view, hit, near, kSightMask);
    if (!found) found = engine::Physics::Raycast(origin, view, hit, range, kSightMask);
    lastSightDistance_ = found ? hit.distance : -1.0f;
    return found;
}

void UICrossHair::TrackEnemy()
{
    m_Tracking = static_cast<bool>(m_CurrentTrackedEnemy);
    if (!m_Tracking || !inputControl || !m_PlayerCamera || !smoothLook) return;
    // Turning the view under a moving player would fight the player's own steering.
    if (inputControl->moveX != 0.0f || inputControl->moveY != 0.0f) return;
    const engine::GameObject* fighter = FighterQuery::FighterOf(m_CurrentTrackedEnemy->gameObject());
    const engine::Collider* body = fighter ? fighter->GetComponentInChildren<engine::Collider>() : nullptr;
    if (!body) return;
    const engine::Transform& eye = m_PlayerCamera->transform();
    const glm::vec3 toAim = glm::vec3(body->bounds().center) - glm::vec3(eye.position());
    if (glm::dot(toAim, toAim) <= 0.0f) return;
    newRotation = engine::Quaternion::Slerp(eye.rotation(), engine::Quaternion::LookRotation(toAim),
                                            engine::Time::deltaTime() * MoveSpeed);
    smoothLook->SetRo(newRotation);
}

void UICrossHair::Describe(engine::FieldList<UICrossHair> fields)
{
    fields.Field("InputControl", &UICrossHair::inputControl)
        .Field("smoothLook", &UICrossHair::smoothLook)
        .Field("player", &UICrossHair::player)
        .Field("PlayerWeaponsComponent", &UICrossHair::PlayerWeaponsComponent)
        .Field("m_PlayerCamera", &UICrossHair::m_PlayerCamera)
        .Field("hairCrossCamera", &UICrossHair::hairCrossCamera)
        .Field("EnemyMask", &UICrossHair::EnemyMask)
        .Field("MoveSpeed", &UICrossHair::MoveSpeed)
        .Field("updateTimeSpeed", &UICrossHair::updateTimeSpeed);
}

} // namespace game
