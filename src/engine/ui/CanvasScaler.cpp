#include "engine/ui/CanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float widthLog = std::log2(screenWidth / referenceResolution.x);
    const float heightLog = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

void CanvasScaler::Awake()
{
    if (matchWidthOrHeight < 0.0f || matchWidthOrHeight > 1.0f) {
        Log::Error("CanvasScaler of '{}': matchWidthOrHeight {} is outside 0-1; clamped", name(), matchWidthOrHeight);
        matchWidthOrHeight = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    }
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        Log::Error("CanvasScaler of '{}': referenceResolution {} x {} must be positive; using 800 x 600", name(),
                   referenceResolution.x, referenceResolution.y);
        referenceResolution = Vector2(800.0f, 600.0f);
    }
    if (scaleFactor <= 0.0f) {
        Log::Error("CanvasScaler of '{}': scaleFactor {} must be positive; using 1", name(), scaleFactor);
        scaleFactor = 1.0f;
    }
}

void CanvasScaler::Describe(FieldList<CanvasScaler> fields)
{
    fields.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

} // namespace engine
