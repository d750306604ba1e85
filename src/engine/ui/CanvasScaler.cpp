/*
 * Turns a screen size into the number of pixels per canvas unit, either fixed or blended from the
 * width and height ratios. Awake brings the configured values into range once, and the calculation
 * guards itself against values set later.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/ContentCheck.h"

#include <array>
#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // A zero or negative size would give a division by zero or a logarithm without a finite
    // result.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float widthLog = std::log2(screenWidth / referenceResolution.x);
    const float heightLog = std::log2(screenHeight / referenceResolution.y);
    // Blending logarithms multiplies powers of the ratios. For an 800x600 reference on a 1600x600
    // screen the logs are 1 and 0; matched half-way that gives 2^0.5, about 1.41.
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

void CanvasScaler::Awake()
{
    ContentCheck::Clamp("CanvasScaler", *this, "scaleFactor", scaleFactor, 0.01f, 100.0f);
    ContentCheck::Clamp("CanvasScaler", *this, "referenceResolution.x", referenceResolution.x, 1.0f, 100000.0f);
    ContentCheck::Clamp("CanvasScaler", *this, "referenceResolution.y", referenceResolution.y, 1.0f, 100000.0f);
    ContentCheck::Clamp("CanvasScaler", *this, "matchWidthOrHeight", matchWidthOrHeight, 0.0f, 1.0f);
}

template <>
struct EnumNames<CanvasScaler::ScaleMode> {
    static constexpr std::array names{"ConstantPixelSize", "ScaleWithScreenSize"};
};

void CanvasScaler::Describe(FieldList<CanvasScaler> fields)
{
    fields.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

} // namespace engine
