#include "game/autopilot/Autopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/input/InputFeed.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/FighterRoster.h"
#include "game/enemies/HealthScript.h"
#include "game/match/GameController.h"
#include "game/hud/ChangeControlMotion.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/match/GameManager.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/InputControl.h"
#include "game/player/Ladder.h"
#include "game/player/SmoothMouseLook.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"
#include "game/weapons/WeaponChooseInGame.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// What blocks the pilot's sight: scene geometry, breakable geometry and unmarked surfaces.
constexpr int kSightMask = (1 << 0) | (1 << 1) | (1 << 9);
// Aim points when a body has no named parts: the height of a chest above the feet.
constexpr float kChestHeight = 1.3f;
// Heads are aimed at from this near; farther away the chest is the surer hit.
constexpr float kHeadshotDistance = 8.0f;
constexpr float kMeleeReach = 2.2f;
constexpr float kCornerReached = 0.7f;
constexpr float kNavSearchRadius = 3.0f;
// Stand this far out from a ladder's volume before stepping into it, and get off this far past
// its top edge.
constexpr float kLadderFootDistance = 0.4f;
constexpr float kLadderTopDistance = 0.8f;
// A ladder is taken from the floor its foot stands on.
constexpr float kLadderFootHeight = 1.0f;
constexpr float kStuckTime = 1.0f;
constexpr float kUnstickTime = 0.6f;
// The view is measured against the look's own angles only once the look has settled at the start.
constexpr float kLookSettleTime = 0.2f;
// A tap on a semi-automatic trigger every few frames, as fast as a thumb goes.
constexpr int kSemiAutoTapFrames = 3;
constexpr float kChooserRetryTime = 2.0f;
// A person's view: a screen about this wide either side of the crosshair, steps heard this near,
// and nothing made out through the haze past the sight range.
constexpr float kViewHalfAngle = 45.0f;
constexpr float kHearingDistance = 6.0f;
constexpr float kSightRange = 60.0f;
// The eyes stay on an enemy seen this lately even when the view has not caught up with it.
constexpr float kTrackTime = 1.5f;
// Where an enemy was last seen counts as looked at from this near.
constexpr float kLastSeenReached = 1.5f;
// A place enemies come from counts as looked at when walked up to, or seen from this near.
constexpr float kSearchPointReached = 3.0f;
constexpr float kSearchPointSeenDistance = 12.0f;
// While searching the view sweeps this far either side of the way, once in each period.
constexpr float kGlanceAngle = 60.0f;
constexpr float kGlancePeriod = 4.0f;
constexpr float kChaseGiveUpTime = 12.0f;
constexpr float kPassOverTime = 15.0f;
// A grenade goes at a visible enemy this far away with another enemy this close to it.
// Hit points below which the pilot takes a health kit.
constexpr float kHurtHitPoints = 40.0f;
constexpr float kGrenadeMinDistance = 8.0f;
constexpr float kGrenadeMaxDistance = 20.0f;
constexpr float kGrenadeGroupRadius = 4.0f;
// The thumb lets go once the pin has been pulled this long, and gives up on a throw after the limit.
constexpr float kGrenadeHoldTime = 0.4f;
constexpr float kGrenadeGiveUpTime = 4.0f;
constexpr float kGrenadeInterval = 10.0f;
// The throw is aimed above the target by this share of its distance.
constexpr float kGrenadeLob = 0.15f;

glm::vec3 Horizontal(const glm::vec3& v)
{
    return glm::vec3(v.x, 0.0f, v.z);
}

glm::vec3 Normalised(const glm::vec3& v)
{
    const float length = glm::length(v);
    return length > 1e-4f ? v / length : glm::vec3(0.0f);
}

float YawOf(const glm::vec3& direction)
{
    return std::atan2(direction.x, direction.z) * engine::Mathf::Rad2Deg;
}

float PitchOf(const glm::vec3& direction)
{
    return std::atan2(direction.y, glm::length(glm::vec2(direction.x, direction.z))) * engine::Mathf::Rad2Deg;
}

float AngleBetween(const glm::vec3& a, const glm::vec3& b)
{
    const float cosine = glm::dot(Normalised(a), Normalised(b));
    return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
}

} // namespace

void Autopilot::Start()
{
    player_ = GetComponent<FPSPlayer>();
    input_ = GetComponent<InputControl>();
    look_ = player_ && player_->MouseLookComponent ? player_->MouseLookComponent.get() : GetComponent<SmoothMouseLook>();
    inventory_ = GetComponentInChildren<PlayerWeapons>(true);
    lastPosition_ = transform().position();
}

void Autopilot::OnDisable()
{
    ReleaseControls();
}

void Autopilot::ReleaseControls()
{
    engine::InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f));
    HoldFire(false);
}

void Autopilot::Update()
{
    if (!player_ || !input_) return;
    const GameControllerNormalMode* match = GameControllerNormalMode::instance;
    const bool playing = !match || match->CurState() == GameStatu::INGAME;
    if (!playing || player_->hitPoints < 1.0f || player_->ActiveDie()) {
        ReleaseControls();
        return;
    }
    if (look_ && look_->playerCamera && !yawOffsetKnown_ && engine::Time::timeSinceLevelLoad() >= kLookSettleTime) {
        yawOffset_ = engine::Mathf::DeltaAngle(look_->rotationX, YawOf(look_->playerCamera->forward()));
        yawOffsetKnown_ = true;
    }
    // Looking over the whole map is a glance every so often; between glances the pilot keeps its
    // eyes on the one it fights.
    Sight sight;
    if (engine::Time::time() >= nextSenseTime_) {
        nextSenseTime_ = engine::Time::time() + senseInterval;
        ListEnemies();
        sight = ChooseTarget();
    } else {
        sight = WatchTarget();
    }
    CheckChase(sight);
    if (sight.visible) Remember(sight);
    const glm::vec3 walk = Steer(sight);
    FeedJoystick(walk);
    HealWhenHurt();
    if (HandleGrenade(sight)) return;
    if (sight.visible) {
        LookToward(sight.aimPoint - Eye());
    } else if (glm::length(walk) > 0.0f) {
        // Looking about while searching, not only down the way ahead.
        const float glance = sight.enemy ? 0.0f
                                         : kGlanceAngle * std::sin(engine::Time::time() * 2.0f * engine::Mathf::PI /
                                                                   kGlancePeriod);
        const float yaw = (YawOf(walk) + glance) * engine::Mathf::Deg2Rad;
        LookToward(glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw)));
    }
    HandleWeapon(sight);
}

void Autopilot::ListEnemies()
{
    enemies_.clear();
    auto add = [this](engine::GameObject& object) {
        Enemy enemy;
        enemy.object = &object;
        if (engine::Transform* chest = object.transform().Find("Chest")) enemy.chest = chest;
        if (engine::Transform* head = object.transform().Find("Head")) enemy.head = head;
        enemies_.push_back(enemy);
    };
    // In a battle the controller knows the sides: team-mates are never targets.
    const GameController* battle = GameController::instance;
    FighterRoster::ForEachSoldier([&](HealthScript& soldier) {
        if (soldier.health > 0.0f && (!battle || battle->IsEnemyOfPlayer(soldier.gameObject()))) add(soldier.gameObject());
    });
    FighterRoster::ForEachZombie([&](CharacterDamage& zombie) {
        if (zombie.hitPoints > 0.0f) add(zombie.gameObject());
    });
}

bool Autopilot::IsAlive(const Enemy& enemy) const
{
    if (!enemy.object || !enemy.object->activeInHierarchy()) return false;
    if (const auto* soldier = enemy.object->GetComponent<HealthScript>())
        return soldier->enabled() && soldier->health > 0.0f;
    if (const auto* zombie = enemy.object->GetComponent<CharacterDamage>()) return zombie->hitPoints > 0.0f;
    return false;
}

glm::vec3 Autopilot::Eye() const
{
    if (look_ && look_->playerCamera) return look_->playerCamera->position();
    return transform().position() + glm::vec3(0.0f, 0.9f, 0.0f);
}

bool Autopilot::CanSee(const glm::vec3& eye, const glm::vec3& point) const
{
    return !engine::Physics::Linecast(eye, point, kSightMask, engine::QueryTriggerInteraction::Ignore);
}

Autopilot::Sight Autopilot::Observe(const Enemy& enemy) const
{
    const glm::vec3 eye = Eye();
    Sight sight = Glance(enemy, eye);
    sight.visible = sight.visible && CanSee(eye, sight.aimPoint);
    return sight;
}

Autopilot::Sight Autopilot::Glance(const Enemy& enemy, const glm::vec3& eye) const
{
    const glm::vec3 feet = enemy.object->transform().position();
    const glm::vec3 chest = enemy.chest ? glm::vec3(enemy.chest->position()) : feet + glm::vec3(0.0f, kChestHeight, 0.0f);
    Sight sight;
    sight.enemy = &enemy;
    sight.distance = glm::distance(eye, chest);
    sight.aimPoint = enemy.head && sight.distance < kHeadshotDistance ? glm::vec3(enemy.head->position()) : chest;
    const bool tracked = IsRemembered(enemy) && engine::Time::time() - lastSeenTime_ < kTrackTime;
    sight.visible = sight.distance < kSightRange && (tracked || Noticeable(eye, sight.aimPoint));
    return sight;
}

bool Autopilot::Noticeable(const glm::vec3& eye, const glm::vec3& point) const
{
    if (glm::distance(eye, point) < kHearingDistance) return true;
    return look_ && look_->playerCamera && AngleBetween(look_->playerCamera->forward(), point - eye) < kViewHalfAngle;
}

void Autopilot::Remember(const Sight& sight)
{
    remembered_ = sight.enemy->object;
    lastSeenPosition_ = sight.enemy->object->transform().position();
    lastSeenTime_ = engine::Time::time();
}

void Autopilot::Forget()
{
    remembered_ = {};
    target_ = -1;
}

bool Autopilot::IsRemembered(const Enemy& enemy) const
{
    return remembered_ && remembered_ == enemy.object;
}

Autopilot::Sight Autopilot::ChooseTarget()
{
    Sight best;
    bool bestPassedOver = false;
    const int previous = target_;
    target_ = -1;
    const glm::vec3 eye = Eye();
    for (std::size_t i = 0; i < enemies_.size(); ++i) {
        if (!IsAlive(enemies_[i])) continue;
        Sight sight = Glance(enemies_[i], eye);
        const bool remembered = IsRemembered(enemies_[i]);
        // One left alone comes back only when there is no one else.
        const bool passedOver = engine::Time::time() < passOverUntil_ && passedOver_ == enemies_[i].object;
        const auto better = [&](bool visible) {
            return !best.enemy || (bestPassedOver && !passedOver) ||
                   (passedOver == bestPassedOver &&
                    ((visible && !best.visible) || (visible == best.visible && sight.distance < best.distance)));
        };
        // The line of sight is looked for only where it decides the choice.
        if (sight.visible) {
            if (!better(true) && !(remembered && better(false))) continue;
            sight.visible = CanSee(eye, sight.aimPoint);
        }
        // Only enemies in sight are known, and the one that was seen last, where it was seen.
        if (!sight.visible && !remembered) continue;
        if (!better(sight.visible)) continue;
        best = sight;
        bestPassedOver = passedOver;
        target_ = static_cast<int>(i);
    }
    if (target_ != previous) targetLastSeen_ = engine::Time::time();
    return best;
}

void Autopilot::CheckChase(Sight& sight)
{
    const float now = engine::Time::time();
    if (!sight.enemy || sight.visible) {
        targetLastSeen_ = now;
        return;
    }
    if (now - targetLastSeen_ < kChaseGiveUpTime) return;
    passedOver_ = sight.enemy->object;
    passOverUntil_ = now + kPassOverTime;
    Forget();
    sight = ChooseTarget();
    targetLastSeen_ = now;
}

Autopilot::Sight Autopilot::WatchTarget()
{
    if (target_ >= 0 && IsAlive(enemies_[static_cast<std::size_t>(target_)]))
        return Observe(enemies_[static_cast<std::size_t>(target_)]);
    return ChooseTarget();
}

glm::vec3 Autopilot::Steer(const Sight& sight)
{
    const float now = engine::Time::time();
    const glm::vec3 position = transform().position();
    if (now < unstickUntil_) return Normalised(transform().right() * unstickSide_ - transform().forward());
    // Caught by a ladder on the way somewhere: the ladder holds the view, so climb on to its top
    // rather than hang there.
    if (player_->FPSWalkerComponent && player_->FPSWalkerComponent->climbing) return transform().forward();
    glm::vec3 walk(0.0f);
    if (sight.enemy && sight.visible) {
        // A blade is used at arm's length; a gun keeps its distance.
        const WeaponBehavior* held = inventory_ ? inventory_->CurrentWeaponBehaviorComponent.get() : nullptr;
        const bool blade = held && held->IsMeleeWeapon();
        const glm::vec3 feet = sight.enemy->object->transform().position();
        const glm::vec3 toEnemy = Horizontal(feet - position);
        if (!blade && glm::length(toEnemy) < retreatDistance) walk = -Normalised(toEnemy);
        else if (glm::length(toEnemy) > (blade ? kMeleeReach * 0.7f : engageDistance)) walk = FollowPath(feet);
    } else if (sight.enemy && glm::length(Horizontal(lastSeenPosition_ - position)) > kLastSeenReached) {
        walk = FollowPath(lastSeenPosition_);
    } else {
        // Lost from sight where it was last seen: look for it, or for others, elsewhere.
        if (sight.enemy) Forget();
        walk = Search();
    }

    // Walking into something that does not give way: step aside and hop.
    const float moved = glm::length(Horizontal(position - lastPosition_));
    lastPosition_ = position;
    if (glm::length(walk) == 0.0f || moved > 0.02f) {
        stuckSince_ = -1.0f;
    } else if (stuckSince_ < 0.0f) {
        stuckSince_ = now;
    } else if (now - stuckSince_ > kStuckTime) {
        stuckSince_ = -1.0f;
        unstickUntil_ = now + kUnstickTime;
        unstickSide_ = -unstickSide_;
        nextRepathTime_ = 0.0f;
        Tap(InputControl::kJumpButton);
    }
    return walk;
}

glm::vec3 Autopilot::FollowPath(const glm::vec3& goal)
{
    const float now = engine::Time::time();
    const glm::vec3 position = transform().position();
    if (now >= nextRepathTime_ || glm::distance(goal, pathGoal_) > 2.0f) {
        nextRepathTime_ = now + repathInterval;
        pathGoal_ = goal;
        path_.ClearCorners();
        nextCorner_ = 0;
        engine::NavMeshHit from;
        engine::NavMeshHit to;
        ladderTaken_ = -1;
        if (engine::NavMesh::SamplePosition(position, from, kNavSearchRadius, engine::NavMesh::AllAreas) &&
            engine::NavMesh::SamplePosition(goal, to, kNavSearchRadius, engine::NavMesh::AllAreas)) {
            engine::NavMesh::CalculatePath(from.position, to.position, engine::NavMesh::AllAreas, path_);
            if (path_.status == engine::NavMeshPathStatus::Partial) ladderTaken_ = FindLadderTo(from.position, to.position);
        }
    }
    if (ladderTaken_ >= 0) {
        // At the foot: step into the ladder, which takes the climber up.
        const LadderWay& ladder = ladders_[static_cast<std::size_t>(ladderTaken_)];
        if (glm::length(Horizontal(ladder.foot - position)) < kCornerReached) return ladder.into;
    }
    while (nextCorner_ < path_.corners.size() &&
           glm::length(Horizontal(glm::vec3(path_.corners[nextCorner_]) - position)) < kCornerReached)
        ++nextCorner_;
    // Without a way over the mesh, head straight for it.
    const glm::vec3 waypoint = nextCorner_ < path_.corners.size() ? glm::vec3(path_.corners[nextCorner_]) : goal;
    return Normalised(Horizontal(waypoint - position));
}

void Autopilot::ListLadders()
{
    laddersListed_ = true;
    for (const Ladder* ladder : engine::GameObject::FindObjectsOfType<Ladder>()) {
        const auto* volume = ladder->GetComponent<engine::BoxCollider>();
        if (!volume) continue;
        // The volume stands out from the wall the climber faces; its far side is the wall.
        const glm::vec3 center = volume->center();
        const glm::vec3 size = volume->size();
        const engine::Transform& place = ladder->transform();
        LadderWay way;
        way.foot = place.TransformPoint(glm::vec3(center.x, 0.0f, center.z - size.z / 2 - kLadderFootDistance));
        way.into = Normalised(Horizontal(place.TransformDirection(glm::vec3(0.0f, 0.0f, 1.0f))));
        way.top = place.TransformPoint(
            glm::vec3(center.x, center.y + size.y / 2, center.z + size.z / 2 + kLadderTopDistance));
        ladders_.push_back(way);
    }
}

int Autopilot::FindLadderTo(const glm::vec3& from, const glm::vec3& goal)
{
    if (!laddersListed_) ListLadders();
    int best = -1;
    float bestDistance = 0.0f;
    engine::NavMeshPath toFoot;
    engine::NavMeshPath fromTop;
    for (std::size_t i = 0; i < ladders_.size(); ++i) {
        const LadderWay& ladder = ladders_[i];
        if (std::abs(ladder.foot.y - from.y) > kLadderFootHeight) continue;
        const float distance = glm::length(Horizontal(ladder.foot - from));
        if (best >= 0 && distance >= bestDistance) continue;
        engine::NavMeshHit foot;
        engine::NavMeshHit top;
        if (!engine::NavMesh::SamplePosition(ladder.foot, foot, kNavSearchRadius, engine::NavMesh::AllAreas) ||
            !engine::NavMesh::SamplePosition(ladder.top, top, kNavSearchRadius, engine::NavMesh::AllAreas))
            continue;
        if (!engine::NavMesh::CalculatePath(from, foot.position, engine::NavMesh::AllAreas, toFoot) ||
            toFoot.status != engine::NavMeshPathStatus::Complete)
            continue;
        if (!engine::NavMesh::CalculatePath(top.position, goal, engine::NavMesh::AllAreas, fromTop) ||
            fromTop.status != engine::NavMeshPathStatus::Complete)
            continue;
        best = static_cast<int>(i);
        bestDistance = distance;
        path_ = toFoot;
    }
    return best;
}

void Autopilot::ListSearchPoints()
{
    searchPointsListed_ = true;
    const GameControllerNormalMode* match = GameControllerNormalMode::instance;
    if (!match) return;
    for (const auto& spawn : match->enemiesSpwanPosition)
        if (spawn) searchPoints_.push_back({spawn->position(), -1.0f});
}

glm::vec3 Autopilot::Search()
{
    if (!searchPointsListed_) ListSearchPoints();
    const float now = engine::Time::time();
    const glm::vec3 position = transform().position();
    const glm::vec3 eye = Eye();
    SearchPoint* next = nullptr;
    float nextDistance = 0.0f;
    for (SearchPoint& point : searchPoints_) {
        const float distance = glm::length(Horizontal(point.position - position));
        const glm::vec3 standing = point.position + glm::vec3(0.0f, kChestHeight, 0.0f);
        if (distance < kSearchPointReached ||
            (distance < kSearchPointSeenDistance && Noticeable(eye, standing) && CanSee(eye, standing)))
            point.checkedAt = now;
        // The place looked at longest ago, the nearest of those never looked at.
        const bool better = !next || point.checkedAt < next->checkedAt ||
                            (point.checkedAt == next->checkedAt && distance < nextDistance);
        if (!better) continue;
        next = &point;
        nextDistance = distance;
    }
    if (!next || next->checkedAt == now) return glm::vec3(0.0f);
    return FollowPath(next->position);
}

void Autopilot::FeedJoystick(const glm::vec3& worldDirection)
{
    const glm::vec3 local = engine::Quaternion::Inverse(transform().rotation()) * worldDirection;
    engine::InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(local.x, local.z));
}

void Autopilot::LookToward(const glm::vec3& direction)
{
    if (!look_ || !yawOffsetKnown_ || glm::length(direction) < 1e-4f) return;
    const float yawError = engine::Mathf::DeltaAngle(look_->rotationX + yawOffset_, YawOf(direction));
    const float pitchError = PitchOf(direction) - look_->inputY;
    const float yawTurn = std::clamp(yawError * aimGain, -maxTurnPerFrame, maxTurnPerFrame);
    float pitchTurn = std::clamp(pitchError * aimGain, -maxTurnPerFrame, maxTurnPerFrame);
    if (look_->invertVerticalLook) pitchTurn = -pitchTurn;

    // The look turns by pad value x look factor x sensitivity x time scale degrees a frame, and the
    // input shortens the pad by its dead zone first: feed what comes out as the wanted turn.
    const float degreesPerUnit = input_->lookOffset * (input_->MouseLookSensitivity + 0.5f) * look_->sensitivityAmt *
                                 engine::Time::timeScale();
    if (degreesPerUnit <= 0.0f) return;
    const glm::vec2 wanted(yawTurn / degreesPerUnit, pitchTurn / degreesPerUnit);
    const float length = glm::length(wanted);
    if (length < 1e-3f) return;
    const float fed = length * (1.0f - input_->deadzone) + input_->deadzone;
    engine::InputFeed::AddPadDelta(InputControl::kRotatePad, wanted * (fed / length));
}

void Autopilot::HandleWeapon(const Sight& sight)
{
    const WeaponBehavior* held = inventory_ ? inventory_->CurrentWeaponBehaviorComponent.get() : nullptr;
    bool fire = false;
    if (held && !held->unarmed) {
        // Between throws the grenade is no weapon to fight with, nor one that is spent.
        const bool grenadeInHand = held == inventory_->GrenadeWeaponBehaviorComponent.get();
        const bool spent = held->bulletsLeft == 0 && held->ammo == 0 && !held->IsMeleeWeapon();
        const WeaponBehavior* preferred = PreferredWeapon();
        if ((grenadeInHand || spent || held->IsMeleeWeapon()) && preferred && preferred != held) {
            SwitchTo(*preferred);
            HoldFire(false);
            return;
        }
        const bool reloadable = held->ammo > 0 && !held->IsReloading() && held->bulletsLeft < held->bulletsPerClip;
        if (reloadable && (held->bulletsLeft == 0 || (!sight.visible && held->bulletsLeft < held->bulletsPerClip / 2)))
            Tap(InputControl::kReloadButton);

        if (sight.visible && look_ && look_->playerCamera) {
            const float tolerance =
                std::max(aimToleranceDegrees, std::atan2(0.2f, sight.distance) * engine::Mathf::Rad2Deg);
            const bool onTarget = AngleBetween(look_->playerCamera->forward(), sight.aimPoint - Eye()) < tolerance;
            const float reach = held->IsMeleeWeapon() ? kMeleeReach : held->range;
            fire = onTarget && sight.distance <= reach;
        }
    }

    if (fire && held->semiAuto) {
        if (engine::Time::frameCount() % kSemiAutoTapFrames == 0) Tap(InputControl::kFireButton);
        return;
    }
    HoldFire(fire);
}

void Autopilot::HoldFire(bool hold)
{
    if (hold != fireHeld_) engine::InputFeed::SetButton(InputControl::kFireButton, hold);
    fireHeld_ = hold;
}

bool Autopilot::EnemyNear(const Sight& sight, float radius) const
{
    const glm::vec3 feet = sight.enemy->object->transform().position();
    for (const Enemy& other : enemies_) {
        if (&other == sight.enemy || !IsAlive(other)) continue;
        if (glm::distance(glm::vec3(other.object->transform().position()), feet) < radius) return true;
    }
    return false;
}

bool Autopilot::HandleGrenade(const Sight& sight)
{
    const float now = engine::Time::time();
    ChangeControlMotion* controls = ChangeControlMotion::Instance;
    const WeaponBehavior* grenade = inventory_ ? inventory_->GrenadeWeaponBehaviorComponent.get() : nullptr;
    if (grenadeStartedAt_ < 0.0f) {
        const bool worthIt = controls && grenade && grenade->ammo > 0 && now >= nextGrenadeTime_ && sight.visible &&
                             sight.distance > kGrenadeMinDistance && sight.distance < kGrenadeMaxDistance &&
                             EnemyNear(sight, kGrenadeGroupRadius);
        if (!worthIt) return false;
        HoldFire(false);
        controls->selectGrende();
        grenadeStartedAt_ = now;
        grenadeReleased_ = false;
        nextGrenadeTime_ = now + kGrenadeInterval;
        return true;
    }
    // Done once the grenade has left the hand and the gun is back, or when the throw came to nothing.
    const bool pulling = inventory_ && inventory_->pullGrenadeState;
    if ((grenadeReleased_ && !pulling) || now > grenadeStartedAt_ + kGrenadeGiveUpTime) {
        grenadeStartedAt_ = -1.0f;
        return false;
    }
    if (sight.enemy) LookToward(sight.aimPoint + glm::vec3(0.0f, sight.distance * kGrenadeLob, 0.0f) - Eye());
    const WeaponBehavior* held = inventory_->CurrentWeaponBehaviorComponent.get();
    if (pulling && !grenadeReleased_ && held == grenade && grenade->fireHoldTimer >= kGrenadeHoldTime) {
        Tap(InputControl::kFireButton);
        grenadeReleased_ = true;
    }
    return true;
}

void Autopilot::HealWhenHurt() const
{
    ChangeControlMotion* controls = ChangeControlMotion::Instance;
    if (!controls || !player_ || player_->hitPoints <= 0.0f || player_->hitPoints >= kHurtHitPoints) return;
    controls->SelectHealth();
}

const WeaponBehavior* Autopilot::PreferredWeapon() const
{
    const WeaponBehavior* blade = nullptr;
    for (const auto& weapon : inventory_->WeaponBehaviors()) {
        if (!weapon || !weapon->haveWeapon || weapon->unarmed || weapon->weaponNumber == inventory_->grenadeWeapon)
            continue;
        if (weapon->IsMeleeWeapon()) {
            if (!blade) blade = weapon.get();
        } else if (weapon->bulletsLeft + weapon->ammo > 0) {
            return weapon.get();
        }
    }
    return blade;
}

void Autopilot::SwitchTo(const WeaponBehavior& weapon)
{
    GameManager* manager = GameManager::Instance;
    WeaponChooseInGame* chooser = manager && manager->weaponChooseInGame
                                      ? manager->weaponChooseInGame.get()
                                      : engine::GameObject::FindObjectOfType<WeaponChooseInGame>(true);
    if (!chooser || engine::Time::time() < nextChooserTapTime_) return;
    nextChooserTapTime_ = engine::Time::time() + kChooserRetryTime;
    // Open the chooser with the HUD's button, then tap the weapon in it.
    if (manager) manager->ShowWeaponChooseInGame(true);
    chooser->ChooseWeapon(weapon.weaponNumber);
}

void Autopilot::Tap(const char* button)
{
    engine::InputFeed::SetButton(button, true);
    engine::InputFeed::SetButton(button, false);
}

void Autopilot::Describe(engine::FieldList<Autopilot> fields)
{
    fields.Field("engageDistance", &Autopilot::engageDistance)
        .Field("retreatDistance", &Autopilot::retreatDistance)
        .Field("aimToleranceDegrees", &Autopilot::aimToleranceDegrees)
        .Field("maxTurnPerFrame", &Autopilot::maxTurnPerFrame)
        .Field("aimGain", &Autopilot::aimGain)
        .Field("repathInterval", &Autopilot::repathInterval)
        .Field("senseInterval", &Autopilot::senseInterval);
}

} // namespace game
