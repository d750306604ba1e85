#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

// A floating damage number, the object of pool index 6: it shows the damage a hit dealt, drifts
// up and to one side while it fades in, holds and fades out, and goes back to the pool when the
// fade is over. Its text is in a child.
class DamageNumber : public engine::Behaviour {
public:
    // Below the weapon's base damage the roll is shown white, at or above it orange-red.
    static constexpr glm::vec3 kBelowBaseColour{1.0f, 1.0f, 1.0f};
    static constexpr glm::vec3 kAtBaseColour{1.0f, 0.3137255f, 0.0f};
    static constexpr float kFadeInTime = 0.4f;
    static constexpr float kHoldTime = 0.5f;
    static constexpr float kFadeOutTime = 0.6f;
    static constexpr float kPathTime = 1.0f;
    // Beyond this distance from the camera the number grows with it, so it reads the same.
    static constexpr float kBaseSizeDistance = 6.0f;

    engine::Ref<engine::Text> text;

    void Awake() override;
    void OnDisable() override;

    // Starts this number's show at its current place for a hit seen from `cameraPosition`.
    void Show(float damageAmt, float oldDamage, const glm::vec3& cameraPosition);

    static std::string TextFor(float damageAmt);
    static engine::Color ColourFor(float damageAmt, float oldDamage);
    static float ScaleFor(float distanceToCamera);

    static void Describe(engine::FieldList<DamageNumber> fields);

private:
    void StopTweens();
};

} // namespace game
