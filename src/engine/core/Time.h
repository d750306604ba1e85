#pragma once

namespace engine {

// The clocks of the running game. Scaled time follows `timeScale`; unscaled time follows the frames
// the runtime is given (wall time in a window, the fixed frame time headless), so that one seed and
// one input script give the same match every time. Inside FixedUpdate, `deltaTime` and `time` are
// the fixed step's.
class Time {
public:
    static float time() { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float smoothDeltaTime() { return smoothDeltaTime_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static float timeSinceLevelLoad() { return static_cast<float>(time_ - levelLoadTime_); }
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static int frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixedStep_; }

    // A step below a tenth of a millisecond is raised to it; the change takes effect from the next step.
    static void SetFixedDeltaTime(float seconds);
    // Negative scales are treated as 0 (everything scaled stands still).
    static void SetTimeScale(float scale);
    static void SetMaximumDeltaTime(float seconds);

private:
    friend class Runtime;
    static void Reset();

    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline double fixedTime_ = 0.0;
    static inline double realtime_ = 0.0;
    static inline double levelLoadTime_ = 0.0;
    static inline float deltaTime_ = 0.0f;
    static inline float smoothDeltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1.0f;
    static inline float maximumDeltaTime_ = 1.0f / 3.0f;
    static inline int frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

} // namespace engine
