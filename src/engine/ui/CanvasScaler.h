#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

namespace engine {

// Sets how many screen pixels one unit of its canvas takes. With ScaleWithScreenSize a layout
// made for referenceResolution fits any screen: the factor blends the width and height ratios
// logarithmically by matchWidthOrHeight (0 follows the width, 1 the height), so that a screen
// twice as wide and half as high as the reference keeps the scale at 1 when matching half-way.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // ConstantPixelSize only.
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;

    float ScaleFactorFor(float screenWidth, float screenHeight) const;

    // Content may ask for impossible values; they are reported and replaced here.
    void Awake() override;

    static void Describe(FieldList<CanvasScaler> fields);
};

} // namespace engine
