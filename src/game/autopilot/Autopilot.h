#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"
#include "engine/nav/NavMeshPath.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class FPSPlayer;
class InputControl;
class PlayerWeapons;
class SmoothMouseLook;
class WeaponBehavior;

// A built-in pilot for the local player, for headless matches and tests. It plays the way a
// person holding the phone would, and through the same controls only: the move joystick, the
// look pad and the buttons of the touch layout, the grenade button when enemies bunch up, and a
// tap on the in-match weapon chooser for a gun when the held weapon is spent or only a blade.
// It knows only what a player could: enemies it has in view (or hears close by), where it last
// saw the one it fights, and the places on the map enemies come from, which it walks round
// looking for them. It walks the navigation mesh, turns to an enemy, fires once the crosshair is
// on it, backs off from enemies that come too close, and reloads between fights. It draws no
// random numbers and times everything by the match clock, so that a seed gives the same match on
// every run.
class Autopilot : public engine::Behaviour {
public:
    // Closes in until a visible enemy is this near, then stands and fights.
    float engageDistance = 14.0f;
    // Backs away from enemies nearer than this.
    float retreatDistance = 4.0f;
    // The crosshair must be this close to the aim point before the pilot fires.
    float aimToleranceDegrees = 2.0f;
    // A person's thumb turns the view at most this far in one frame.
    float maxTurnPerFrame = 9.0f;
    // Fraction of the remaining aim error taken out each frame.
    float aimGain = 0.4f;
    float repathInterval = 0.5f;
    // How often the enemies on the map are listed again.
    float senseInterval = 0.25f;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Describe(engine::FieldList<Autopilot> fields);

private:
    struct Enemy {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Transform> chest;
        engine::Ref<engine::Transform> head;
    };
    // A place enemies come from, and when the pilot last had a look at it.
    struct SearchPoint {
        glm::vec3 position{0.0f};
        float checkedAt = -1.0f;
    };
    // A ladder as a way up: where to stand at its foot, which way is into it, and where its top
    // lets off.
    struct LadderWay {
        glm::vec3 foot{0.0f};
        glm::vec3 into{0.0f};
        glm::vec3 top{0.0f};
    };
    struct Sight {
        const Enemy* enemy = nullptr;
        glm::vec3 aimPoint{0.0f};
        float distance = 0.0f;
        bool visible = false;
    };

    void ListEnemies();
    bool IsAlive(const Enemy& enemy) const;
    Sight Observe(const Enemy& enemy) const;
    // Observe without the line of sight, the dear part of a look: `visible` says only that the
    // enemy is near enough and noticed (or still tracked), so that it is in sight if nothing is
    // in between.
    Sight Glance(const Enemy& enemy, const glm::vec3& eye) const;
    // In view of the camera, or near enough to be heard.
    bool Noticeable(const glm::vec3& eye, const glm::vec3& point) const;
    void Remember(const Sight& sight);
    void Forget();
    bool IsRemembered(const Enemy& enemy) const;
    // The nearest enemy in sight, else the nearest one to go after; remembered as the target.
    Sight ChooseTarget();
    // The target again this frame, or a new one once it is gone.
    Sight WatchTarget();
    // Gives up the chase of a target that stays out of sight, for another one.
    void CheckChase(Sight& sight);
    bool CanSee(const glm::vec3& eye, const glm::vec3& point) const;
    glm::vec3 Eye() const;

    // Where to walk this frame, as a horizontal world direction (zero to stand).
    glm::vec3 Steer(const Sight& sight);
    glm::vec3 FollowPath(const glm::vec3& goal);
    // For a `goal` the mesh does not lead to from `from`: points path_ at the foot of the nearest
    // ladder whose top does lead there and gives its index; -1, with path_ untouched, when none does.
    int FindLadderTo(const glm::vec3& from, const glm::vec3& goal);
    void ListLadders();
    // The way to the nearest place not looked at lately; zero once there is none.
    glm::vec3 Search();
    void ListSearchPoints();
    // Feeds the look pad so that the view turns toward `direction`.
    void LookToward(const glm::vec3& direction);
    void FeedJoystick(const glm::vec3& worldDirection);
    void HandleWeapon(const Sight& sight);
    // Starts, aims and finishes a grenade throw at a group of enemies; true while one is under way.
    bool HandleGrenade(const Sight& sight);
    // Taps the health-kit button when badly hurt, as a player would (it does nothing without a kit).
    void HealWhenHurt() const;
    bool EnemyNear(const Sight& sight, float radius) const;
    // The weapon to fight with: the first gun with ammunition left, else a blade.
    const WeaponBehavior* PreferredWeapon() const;
    // Taps the in-match chooser for the preferred weapon.
    void SwitchTo(const WeaponBehavior& weapon);
    void Tap(const char* button);
    void HoldFire(bool hold);
    void ReleaseControls();

    engine::Ref<FPSPlayer> player_;
    engine::Ref<InputControl> input_;
    engine::Ref<SmoothMouseLook> look_;
    engine::Ref<PlayerWeapons> inventory_;

    std::vector<Enemy> enemies_;
    // Index into enemies_ of the enemy being fought; -1 for none.
    int target_ = -1;
    // The enemy last in sight, where and when it was seen; chased there once it is out of sight.
    engine::Ref<engine::GameObject> remembered_;
    glm::vec3 lastSeenPosition_{0.0f};
    float lastSeenTime_ = -1.0f;
    std::vector<SearchPoint> searchPoints_;
    bool searchPointsListed_ = false;
    // An enemy chased for long without ever coming into sight is left alone for a while.
    float targetLastSeen_ = 0.0f;
    engine::Ref<engine::GameObject> passedOver_;
    float passOverUntil_ = 0.0f;
    float nextSenseTime_ = 0.0f;

    engine::NavMeshPath path_;
    glm::vec3 pathGoal_{0.0f};
    float nextRepathTime_ = 0.0f;
    std::size_t nextCorner_ = 0;
    std::vector<LadderWay> ladders_;
    bool laddersListed_ = false;
    // Index into ladders_ of the ladder the path leads to; -1 while it leads to the goal.
    int ladderTaken_ = -1;

    // World yaw of the view minus the look's own yaw angle, measured while the pilot is not turning.
    float yawOffset_ = 0.0f;
    bool yawOffsetKnown_ = false;

    glm::vec3 lastPosition_{0.0f};
    float stuckSince_ = -1.0f;
    float unstickUntil_ = -1.0f;
    float unstickSide_ = 1.0f;

    float nextChooserTapTime_ = 0.0f;
    float nextGrenadeTime_ = 0.0f;
    // When the grenade button was tapped; -1 while no throw is under way.
    float grenadeStartedAt_ = -1.0f;
    bool grenadeReleased_ = false;
    bool fireHeld_ = false;
};

} // namespace game
