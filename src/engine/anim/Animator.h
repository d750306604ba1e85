#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Mathf.h"
#include "engine/data/FieldListFwd.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays an AnimatorController on a game object: every layer is in one state (or blending from one
// state into the next) and moves on through the controller's transitions as its parameters change.
// The animator steps once a frame after Update and the routines, with scaled time unless its
// updateMode says otherwise; a disabled animator stands still. Enabling it starts over from the
// default states and parameter values.
class Animator : public Behaviour {
public:
    float speed = 1.0f;
    // Accepted for content written with root motion in mind; poses come from the renderer.
    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // The name of a state that completed one pass (each pass of a looping state) or came to its end.
    ListenerList<const std::string&> onStateFinished;

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Starts the new controller from its default states and parameter values.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Parameters by name. An unknown name, or one of another type, is logged once and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // Jumps to a state at once, ending any blend. Layer -1 is the first layer that has the state.
    // Without a normalised time the state starts from its beginning, unless the layer already
    // plays it, which then goes on undisturbed.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = -Mathf::Infinity);
    // Blends into a state over `duration` seconds, starting it at `normalizedTime` (or 0).
    void CrossFade(std::string_view stateName, float duration, int layer = -1, float normalizedTime = -Mathf::Infinity);

    int layerCount() const;
    // How much a layer counts when a pose is put together; starts at the controller's weight.
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being blended into; empty when the layer is not in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<Animator> fields);

private:
    friend class AnimatorSystem;

    struct Value {
        float number = 0.0f; // floats
        int integer = 0;     // ints
        bool flag = false;   // bools and triggers
    };
    struct Playback {
        int state = 0;
        float time = 0.0f;
        int next = -1; // the state blended into, or -1
        float nextTime = 0.0f;
        float elapsed = 0.0f;
        float duration = 0.0f;
        float weight = 1.0f;
    };

    void Bind();
    void Step(float deltaTime);
    void Advance(const AnimatorController::State& state, float& time, float deltaTime);
    void TryTransitions(int layerIndex, float before);
    // Begins the transition when its exit time and conditions allow it.
    bool TryTransition(const AnimatorController::Transition& transition, Playback& playback,
                       const AnimatorController::State& current, float before);
    bool Holds(const AnimatorController::Condition& condition) const;
    bool ExitTimeReached(const AnimatorController::Transition& transition, const AnimatorController::State& state,
                         float before, float now) const;
    void Begin(Playback& playback, int state, float duration, float normalizedTime);
    float StateSpeed(const AnimatorController::State& state) const;
    AnimatorStateInfo Info(int layer, int state, float time) const;
    // The parameter's index when it exists with that type; otherwise logs once and gives -1.
    int Parameter(std::string_view name, AnimatorControllerParameterType type) const;
    // The layer named by a Play or CrossFade call and the state in it; false (logged) when none.
    bool FindTarget(std::string_view stateName, int& layer, int& state, const char* call) const;
    bool ValidLayer(int layer, const char* call) const;
    void ReportOnce(std::string message) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<Playback> layers_;
    // Each layer's transitions by where they start, in the controller's order: a step looks only
    // at those that may leave the state it is in.
    struct Routes {
        std::vector<int> fromAny;
        std::vector<std::vector<int>> fromState;
    };
    std::vector<Routes> routes_;
    mutable std::vector<std::string> reported_;
    // The states that finished a pass during the current step; told once the step is over, so
    // that a listener may Play or CrossFade freely.
    std::vector<const std::string*> finished_;
};

} // namespace engine
