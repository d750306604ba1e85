#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/data/Prefab.h"

#include <vector>

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace game {

class Indicator;

// Arrows around the screen centre that point at the soldiers who just hit the player. One arrow
// per shooter; arrows are made when first needed and then reused.
class ScreenIndicator : public engine::Behaviour {
public:
    static inline ScreenIndicator* instance = nullptr;

    engine::Prefab indicatorPrefab;
    std::vector<engine::Ref<Indicator>> indicatorsList;
    float screenBoundOffset = 0.9f;
    engine::Vector3 screenCentre{0.0f, 0.0f, 0.0f};
    engine::Vector3 screenBounds{0.0f, 0.0f, 0.0f};
    engine::Vector3 offsetEnemyPositon{0.0f, 1.2f, 0.0f};
    engine::Ref<engine::Camera> mainCamera;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void OnDamageEffectChanged(engine::Transform* target, bool isAdd);
    void RemoveTargetFromDict(engine::Transform* target, Indicator* ind);
    Indicator* IndicatorOf(const engine::Transform* target) const;
    // The arrow's angle in radians for a shooter seen at screen point `s` (z < 0: behind).
    float ArrowAngle(const engine::Vector3& s) const;

    static void Describe(engine::FieldList<ScreenIndicator> fields);

private:
    struct Mapping {
        engine::Ref<engine::Transform> target;
        engine::Ref<Indicator> indicator;
    };
    Indicator* FreeIndicator();
    std::vector<Mapping> targetsDict;
    bool subscribed_ = false;
};

} // namespace game
