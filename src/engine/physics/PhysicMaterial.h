#pragma once

#include "engine/data/FieldListFwd.h"

namespace engine {

// How the values of two touching materials make the pair's value. When the two ask for different
// modes, the one later in this order wins: Average, Minimum, Multiply, Maximum.
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// Surface values of a collider. Written in content as an object of these fields.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);

    static void Describe(FieldList<PhysicMaterial> fields);
};

} // namespace engine
