#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Transform;
} // namespace engine

namespace game {

// One damage-direction arrow around the screen centre: shown when a shooter hits the player, it
// stays for damageShowTime and then fades over damageDofadeTime.
class Indicator : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> indicator;
    engine::Ref<engine::Image> damageImg;
    engine::Color initDamageImgColor;
    float damageShowTime = 1.0f;
    float damageDofadeTime = 1.0f;
    engine::Ref<engine::Transform> target;
    bool isUed = false;
    bool isDoFade = false;

    void Awake() override;
    void OnDestroy() override;
    void ShowIndicator(engine::Transform* shooter);
    // Fades the arrow out; with `destroy` the shooter's mapping goes too once it is faded.
    void HideDamageIndicatorImg(bool destroy);
    // `angle` in radians about the screen's normal.
    void SetIndicatorRotation(float angle);
    void StartTimeTimer(bool isStart);

    static void Describe(engine::FieldList<Indicator> fields);

private:
    engine::Routine ShowTimer();
    engine::Tween doFade;
};

} // namespace game
