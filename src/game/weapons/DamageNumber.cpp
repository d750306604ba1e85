/*
 * Shows one hit's damage as text that faces the camera and travels a short random path while its
 * alpha rises, holds and falls. Show sets the pose and starts two independent tweens, and the last
 * step of the fade hands the object back to the pool. Both tweens are ended before a new show and
 * on disable, so a reused number does not carry an earlier run along.
 */
#include "game/weapons/DamageNumber.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/FieldCodec.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/effects/PelObjectPool.h"

#include <algorithm>

namespace game {

void DamageNumber::Awake()
{
    if (!text) text = GetComponentInChildren<engine::Text>(true);
}

// A number taken over by the pool starts afresh: its old path and fade end here.
void DamageNumber::OnDisable() { StopTweens(); }

void DamageNumber::StopTweens()
{
    // The path runs on the transform and the fade is bound to the text by SetTarget, so both have
    // to be cleared.
    engine::Tweens::KillAll(transform());
    if (text) engine::Tweens::KillAll(*text);
}

// The cast cuts the fraction off instead of rounding: 12.9 shows as 12.
std::string DamageNumber::TextFor(float damageAmt) { return std::to_string(static_cast<int>(damageAmt)); }

engine::Color DamageNumber::ColourFor(float damageAmt, float oldDamage)
{
    const glm::vec3 rgb = damageAmt < oldDamage ? kBelowBaseColour : kAtBaseColour;
    // Alpha is zero because the fade-in starts from there.
    return engine::Color(rgb.r, rgb.g, rgb.b, 0.0f);
}

// At distance 12 the factor is 12 / 6 = 2; at distance 3 the 0.5 is raised to 1.
float DamageNumber::ScaleFor(float distanceToCamera) { return std::max(distanceToCamera / kBaseSizeDistance, 1.0f); }

void DamageNumber::Show(float damageAmt, float oldDamage, const glm::vec3& cameraPosition)
{
    StopTweens();
    engine::Transform& self = transform();
    const float k = ScaleFor(glm::distance(glm::vec3(self.position()), cameraPosition));
    self.SetLocalScale(glm::vec3(k, k, 1.0f));
    self.LookAt(cameraPosition);

    const float side = engine::Random::value() > 0.5f ? 1.0f : -1.0f;
    const glm::vec3 start = self.position();
    const glm::quat facing = self.rotation();
    const std::vector<glm::vec3> path = {
        glm::vec3(0.0f),
        glm::vec3(side * engine::Random::Range(0.2f, 0.5f), 0.2f, 0.0f),
        glm::vec3(side * engine::Random::Range(0.5f, 0.8f), engine::Random::Range(-0.2f, 0.0f), 0.0f),
    };
    std::vector<engine::Vector3> waypoints;
    const engine::Transform* parent = self.parent();
    for (const glm::vec3& point : path) {
        // Offsets are in the turned number's own frame, so they are rotated into the world and
        // then taken into the parent's space for LocalPath.
        const glm::vec3 world = start + facing * point;
        waypoints.emplace_back(parent ? glm::vec3(parent->InverseTransformPoint(world)) : world);
    }
    engine::Tweens::LocalPath(self, waypoints, kPathTime).SetEase(engine::Ease::Linear);

    engine::Text* label = text.get();
    if (!label) return;
    label->text = TextFor(damageAmt);
    label->color = ColourFor(damageAmt, oldDamage);
    const auto alpha = [label] { return label->color.a; };
    const auto setAlpha = [label](const float& a) { label->color.a = a; };
    // The fade lasts 0.4 + 0.5 + 0.6 = 1.5 seconds, half a second longer than the path.
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Fade(label, alpha, setAlpha, 1.0f, kFadeInTime).SetEase(engine::Ease::Linear))
        .AppendInterval(kHoldTime)
        .Append(engine::Tweens::Fade(label, alpha, setAlpha, 0.0f, kFadeOutTime).SetEase(engine::Ease::Linear))
        .AppendCallback([this] {
            // Back to the pool only once it has faded out completely.
            if (PelObjectPool* pool = PelObjectPool::instance)
                pool->RecyclePooledObj(PelObjectPool::kDamageNumberIndex, &gameObject());
        })
        .SetTarget(label);
}

void DamageNumber::Describe(engine::FieldList<DamageNumber> fields) { fields.Field("text", &DamageNumber::text); }

} // namespace game
