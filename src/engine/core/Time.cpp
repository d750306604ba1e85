/*
 * Keeps the adjustable time settings within lower limits and returns every clock and setting to
 * its starting value.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = std::max(seconds, 0.0001f); }

void Time::SetTimeScale(float scale) { timeScale_ = std::max(scale, 0.0f); }

// Held to at least the current fixed step: with a step of 0.02, asking for 0.01 stores 0.02.
void Time::SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = std::max(seconds, fixedDeltaTime_); }

void Time::Reset()
{
    time_ = unscaledTime_ = fixedTime_ = realtime_ = levelLoadTime_ = 0.0;
    deltaTime_ = smoothDeltaTime_ = unscaledDeltaTime_ = 0.0f;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1.0f;
    maximumDeltaTime_ = 1.0f / 3.0f;
    frameCount_ = 0;
    inFixedStep_ = false;
}

} // namespace engine
