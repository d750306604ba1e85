#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A light source. A directional light shines along its object's forward everywhere; a point light
// reaches `range` metres all round; a spot light reaches `range` metres within a cone of
// `spotAngle` degrees (full angle) around its forward. Content writes the kind as "lightType".
class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<Light> fields);
};

} // namespace engine
