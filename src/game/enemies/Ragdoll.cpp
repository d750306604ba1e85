#include "game/enemies/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace game {

namespace {
// Angular velocity lost per second, about two thirds of it: a limb still tumbles as it falls.
constexpr float kFallenLimbAngularDrag = 1.0f;
// Slower than this a limb only creeps or rocks in place.
constexpr float kRestingSpeed = 0.1f;
constexpr float kRestingSpin = 0.5f;
// A limb counts as come to rest once it has stayed that slow this long. A corpse's legs stand
// still for a moment while the body starts to topple over them, so no limb is held before the
// whole body has had time to go down.
constexpr float kRestingSeconds = 0.3f;
constexpr float kLeastFallSeconds = 1.0f;
// Once the body is down its limbs lose their spin fast, so that a round head rolls out in a moment
// rather than on and on.
constexpr float kDownLimbAngularDrag = 5.0f;

struct FallingLimb {
    engine::Ref<engine::Rigidbody> body;
    float slowSince;
};

bool BoxesMeet(const engine::Bounds& a, const engine::Bounds& b)
{
    const glm::vec3 gap = glm::abs(glm::vec3(a.center) - glm::vec3(b.center)) - glm::vec3(a.extents) - glm::vec3(b.extents);
    return gap.x <= 0.0f && gap.y <= 0.0f && gap.z <= 0.0f;
}

// Limbs that meet where the body stood are the ones joined in life, and they overlap at the joint:
// left to collide, each such pair would push apart and be solved every step of the fall. They
// pass each other as a body's limbs do at a joint; limbs apart in life still pile onto each other.
void LetJoinedLimbsOverlap(const std::vector<FallingLimb>& limbs)
{
    for (std::size_t a = 0; a < limbs.size(); ++a)
        for (std::size_t b = a + 1; b < limbs.size(); ++b)
            for (const engine::Collider* x : limbs[a].body->gameObject().GetComponents<engine::Collider>())
                for (const engine::Collider* y : limbs[b].body->gameObject().GetComponents<engine::Collider>())
                    if (BoxesMeet(x->bounds(), y->bounds())) engine::Physics::IgnoreCollision(*x, *y);
}

bool MovesSlowly(const engine::Rigidbody& limb)
{
    return glm::length(glm::vec3(limb.velocity())) < kRestingSpeed &&
           glm::length(glm::vec3(limb.angularVelocity())) < kRestingSpin;
}
} // namespace

engine::Routine FallAndSettle(std::vector<engine::Ref<engine::Rigidbody>> limbs)
{
    const float fallStart = engine::Time::time();
    std::vector<FallingLimb> falling;
    for (const engine::Ref<engine::Rigidbody>& limb : limbs) {
        if (!limb) continue;
        limb->SetIsKinematic(false);
        limb->SetAngularDrag(kFallenLimbAngularDrag);
        falling.push_back({limb, fallStart});
    }
    LetJoinedLimbsOverlap(falling);
    bool down = false;
    while (!falling.empty() && engine::Time::time() - fallStart < kLimbSettleSeconds) {
        co_await engine::FixedStep();
        const float now = engine::Time::time();
        if (!down && now - fallStart >= kLeastFallSeconds) {
            down = true;
            for (const FallingLimb& limb : falling)
                if (limb.body) limb.body->SetAngularDrag(kDownLimbAngularDrag);
        }
        std::erase_if(falling, [&](FallingLimb& limb) {
            if (!limb.body) return true;
            if (!MovesSlowly(*limb.body)) limb.slowSince = now;
            const bool resting = now - limb.slowSince >= kRestingSeconds && now - fallStart >= kLeastFallSeconds;
            if (resting) limb.body->SetIsKinematic(true);
            return resting;
        });
    }
    for (const FallingLimb& limb : falling)
        if (limb.body) limb.body->SetIsKinematic(true);
}

} // namespace game
