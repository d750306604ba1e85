/*
 * Runs an animator controller's state machines, one per layer, and tells listeners which states
 * have finished. The shared controller holds the states, transitions and parameter definitions;
 * this object holds the live values in values_, layers_ and routes_, which Bind sizes to match and
 * which are indexed alike. Step advances each layer's clock, then either tries transitions or
 * carries on a running blend, and invokes onStateFinished last. Setters change parameter values at
 * once, but the transitions that depend on them wait for the next Step.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldCodec.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A controller field is written as the controller's resource path ("Animators/Soldier"), or null.
template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> : FieldCodecBase<std::shared_ptr<const AnimatorController>> {
    // Null is a valid value and leaves the animator without a controller; a path that loads
    // nothing is reported against the value.
    static void Read(const JsonValue& value, std::shared_ptr<const AnimatorController>& out, LoadContext& context)
    {
        if (value.IsNull()) {
            out = nullptr;
            return;
        }
        if (!value.IsString()) context.FailExpected(value, "a controller path, or null");
        out = AnimatorController::Load(value.AsString());
        if (!out) context.Fail(value, fmt::format("no usable animator controller at '{}'", value.AsString()));
    }
};

// The update mode is matched by its exact name, case included.
template <>
struct FieldCodec<AnimatorUpdateMode> : FieldCodecBase<AnimatorUpdateMode> {
    static void Read(const JsonValue& value, AnimatorUpdateMode& out, LoadContext& context)
    {
        if (value.IsString() && value.AsString() == "Normal") out = AnimatorUpdateMode::Normal;
        else if (value.IsString() && value.AsString() == "UnscaledTime") out = AnimatorUpdateMode::UnscaledTime;
        else context.FailExpected(value, "\"Normal\" or \"UnscaledTime\"");
    }
};

namespace {
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

const char* TypeLabel(Type type)
{
    switch (type) {
    case Type::Float: return "float";
    case Type::Int: return "int";
    case Type::Bool: return "bool";
    case Type::Trigger: return "trigger";
    }
    return "?";
}
} // namespace

// Binding anew is needed because the old values and state numbers index the former controller's
// lists.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller)
{
    controller_ = std::move(controller);
    Bind();
}

// Rebuilds all live state from the controller, so parameters return to their defaults and each
// layer to its default state, with no blend carried over.
void Animator::Bind()
{
    values_.clear();
    layers_.clear();
    routes_.clear();
    if (!controller_) return;
    for (const auto& parameter : controller_->parameters)
        values_.push_back({parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool});
    for (const auto& layer : controller_->layers) {
        Playback playback;
        playback.state = layer.defaultState;
        playback.weight = layer.weight;
        layers_.push_back(playback);
        // Sorts transition numbers by source state so that a step looks only at those that can
        // apply. Sources of 0, any, 0, 1 give fromAny {1}, state 0 {0, 2} and state 1 {3}. List
        // order is kept within each group and decides priority.
        Routes& routes = routes_.emplace_back();
        routes.fromState.resize(layer.states.size());
        for (std::size_t i = 0; i < layer.transitions.size(); ++i) {
            const int from = layer.transitions[i].from;
            // The any-state marker is tested before the range check, which leaves out sources that
            // name no state.
            if (from == AnimatorController::kAnyState) routes.fromAny.push_back(static_cast<int>(i));
            else if (from >= 0 && static_cast<std::size_t>(from) < layer.states.size())
                routes.fromState[static_cast<std::size_t>(from)].push_back(static_cast<int>(i));
        }
    }
}

void Animator::OnEnable()
{
    // Loading fills controller_ directly, without SetController, so the binding happens here.
    // Enabling again therefore also restarts the animator. It comes before Add so that the system
    // receives an animator ready to step.
    Bind();
    Runtime::Current().GetOrAddSubsystem<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable()
{
    // Uses the plain lookup, so that disabling does not create the system just to leave it.
    if (auto* system = Runtime::Current().GetSubsystem<AnimatorSystem>()) system->Remove(*this);
}

void Animator::ReportOnce(std::string message) const
{
    // Compares the whole text, so a bad call repeated each frame logs once, while another name or
    // layer in the message is logged separately.
    if (std::find(reported_.begin(), reported_.end(), message) != reported_.end()) return;
    Log::Error("Animator on '{}': {}", gameObject().name(), message);
    reported_.push_back(std::move(message));
}

// Looks up a parameter for the getters and setters below and checks its type. Returns -1 after a
// report on failure, which setters take as do nothing and getters as false or zero.
int Animator::Parameter(std::string_view name, Type type) const
{
    if (!controller_) {
        ReportOnce("no controller to hold parameters");
        return -1;
    }
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        ReportOnce(fmt::format("parameter '{}' does not exist", name));
        return -1;
    }
    const Type actual = controller_->parameters[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        ReportOnce(fmt::format("parameter '{}' is a {}, not a {}", name, TypeLabel(actual), TypeLabel(type)));
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name)
{
    // The flag stays up until a transition that tests it is taken or ResetTrigger lowers it.
    // Setting it twice before then counts once.
    if (const int index = Parameter(name, Type::Trigger); index >= 0) values_[static_cast<std::size_t>(index)].flag = true;
}

void Animator::ResetTrigger(std::string_view name)
{
    if (const int index = Parameter(name, Type::Trigger); index >= 0) values_[static_cast<std::size_t>(index)].flag = false;
}

void Animator::SetBool(std::string_view name, bool value)
{
    if (const int index = Parameter(name, Type::Bool); index >= 0) values_[static_cast<std::size_t>(index)].flag = value;
}

bool Animator::GetBool(std::string_view name) const
{
    const int index = Parameter(name, Type::Bool);
    return index >= 0 && values_[static_cast<std::size_t>(index)].flag;
}

void Animator::SetFloat(std::string_view name, float value)
{
    if (const int index = Parameter(name, Type::Float); index >= 0) values_[static_cast<std::size_t>(index)].number = value;
}

float Animator::GetFloat(std::string_view name) const
{
    const int index = Parameter(name, Type::Float);
    return index >= 0 ? values_[static_cast<std::size_t>(index)].number : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value)
{
    if (const int index = Parameter(name, Type::Int); index >= 0) values_[static_cast<std::size_t>(index)].integer = value;
}

int Animator::GetInteger(std::string_view name) const
{
    const int index = Parameter(name, Type::Int);
    return index >= 0 ? values_[static_cast<std::size_t>(index)].integer : 0;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

float Animator::GetLayerWeight(int layer) const
{
    return ValidLayer(layer, "GetLayerWeight") ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight)
{
    // Weights are held within 0 to 1, so 1.5 is stored as 1.
    if (ValidLayer(layer, "SetLayerWeight")) layers_[static_cast<std::size_t>(layer)].weight = Mathf::Clamp01(weight);
}

bool Animator::ValidLayer(int layer, const char* call) const
{
    // Without a controller layers_ is empty, so this one test covers that case too, and the
    // message tells the two apart.
    if (layer >= 0 && layer < layerCount()) return true;
    ReportOnce(controller_ ? fmt::format("{}: no layer {}", call, layer) : fmt::format("{}: no controller", call));
    return false;
}

// Resolves a state name to a layer and state number. Layer -1 searches the layers in order, takes
// the first that has the name and writes it back to `layer`; any other value searches that layer
// alone.
bool Animator::FindTarget(std::string_view stateName, int& layer, int& state, const char* call) const
{
    if (layer == -1) {
        // Without a controller the count is 0, so the loop does not reach controller_.
        for (int candidate = 0; candidate < layerCount(); ++candidate) {
            state = controller_->layers[static_cast<std::size_t>(candidate)].FindState(stateName);
            if (state >= 0) {
                layer = candidate;
                return true;
            }
        }
        ReportOnce(fmt::format("{}: no state '{}'", call, stateName));
        return false;
    }
    if (!ValidLayer(layer, call)) return false;
    state = controller_->layers[static_cast<std::size_t>(layer)].FindState(stateName);
    if (state < 0) ReportOnce(fmt::format("{}: no state '{}' in layer {}", call, stateName, layer));
    return state >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime)
{
    int state = -1;
    if (!FindTarget(stateName, layer, state, "Play")) return;
    Playback& playback = layers_[static_cast<std::size_t>(layer)];
    // Has to be worked out before state and next are overwritten. A layer in mid-blend does not
    // count as being there already.
    const bool alreadyThere = playback.state == state && playback.next < 0;
    // A time that is not finite means none was asked for: replaying the current state then lets it
    // run on, while any other state starts at 0.
    if (std::isfinite(normalizedTime)) playback.time = normalizedTime;
    else if (!alreadyThere) playback.time = 0.0f;
    playback.state = state;
    // A negative next means no blend, so this drops one that was running.
    playback.next = -1;
}

// Unlike Play, this has no exception for the current state: fading to it starts a blend of the
// state with itself.
void Animator::CrossFade(std::string_view stateName, float duration, int layer, float normalizedTime)
{
    int state = -1;
    if (!FindTarget(stateName, layer, state, "CrossFade")) return;
    Begin(layers_[static_cast<std::size_t>(layer)], state, duration, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
}

// Shared by CrossFade and the transitions. Without a positive duration the state changes at once.
// Otherwise the current state stays the source and only next is set, so a call during a blend
// replaces its target and starts the blend's clock over.
void Animator::Begin(Playback& playback, int state, float duration, float normalizedTime)
{
    if (duration <= 0.0f) {
        playback.state = state;
        playback.time = normalizedTime;
        playback.next = -1;
        return;
    }
    playback.next = state;
    playback.nextTime = normalizedTime;
    playback.elapsed = 0.0f;
    playback.duration = duration;
}

float Animator::StateSpeed(const AnimatorController::State& state) const
{
    // A negative index means no parameter drives the speed. Otherwise the two multiply: a speed of
    // 1.5 with the parameter at 0.5 gives 0.75. The value is read on each call, so a change acts
    // from the next step.
    if (state.speedParameter < 0) return state.speed;
    return state.speed * values_[static_cast<std::size_t>(state.speedParameter)].number;
}

AnimatorStateInfo Animator::Info(int layer, int state, float time) const
{
    const auto& read = controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    return {read.name, time, read.length, StateSpeed(read), read.loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    if (!ValidLayer(layer, "GetCurrentAnimatorStateInfo")) return {};
    const Playback& playback = layers_[static_cast<std::size_t>(layer)];
    return Info(layer, playback.state, playback.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const
{
    if (!ValidLayer(layer, "GetNextAnimatorStateInfo")) return {};
    const Playback& playback = layers_[static_cast<std::size_t>(layer)];
    // Outside a blend there is no next state, and the result is a default one.
    return playback.next < 0 ? AnimatorStateInfo{} : Info(layer, playback.next, playback.nextTime);
}

bool Animator::IsInTransition(int layer) const
{
    return ValidLayer(layer, "IsInTransition") && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

void Animator::Advance(const AnimatorController::State& state, float& time, float deltaTime)
{
    const float before = time;
    // Time counts passes, not seconds: 0.5 seconds in a state 2 seconds long at speed 1 add 0.25.
    // It is not wrapped, so a looping state goes on past 1.
    time += deltaTime * StateSpeed(state) / state.length;
    // Standing still or running backwards finishes nothing.
    if (time <= before) return;
    if (state.loop) {
        // Every whole pass completed in this step counts, even several in one long frame.
        const auto passes = static_cast<long>(std::floor(time)) - static_cast<long>(std::floor(before));
        for (long pass = 0; pass < passes; ++pass) finished_.push_back(&state.name);
    } else if (before < 1.0f && time >= 1.0f) {
        finished_.push_back(&state.name);
    }
}

inline bool Animator::Holds(const AnimatorController::Condition& condition) const
{
    const Value& value = values_[static_cast<std::size_t>(condition.parameter)];
    const Type type = controller_->parameters[static_cast<std::size_t>(condition.parameter)].type;
    // Greater and Less compare as floats for both number types, so an int parameter is converted
    // first.
    const float number = type == Type::Int ? static_cast<float>(value.integer) : value.number;
    switch (condition.mode) {
    case Mode::If: return value.flag;
    case Mode::IfNot: return !value.flag;
    case Mode::Greater: return number > condition.threshold;
    case Mode::Less: return number < condition.threshold;
    // Equality works on the integer value, with the threshold cut to a whole number: 3.7 compares
    // as 3.
    case Mode::Equals: return value.integer == static_cast<int>(condition.threshold);
    case Mode::NotEqual: return value.integer != static_cast<int>(condition.threshold);
    }
    return false;
}

bool Animator::ExitTimeReached(const AnimatorController::Transition& transition, const AnimatorController::State& state,
                               float before, float now) const
{
    if (!transition.hasExitTime) return true;
    const float exit = transition.exitTime;
    // A looping state offers an exit time below 1 once per pass; otherwise it stays open from
    // the moment it is reached.
    if (state.loop && exit < 1.0f) return std::floor(now - exit) > std::floor(before - exit);
    return now >= exit;
}

// Takes the transition if all its conditions hold and its exit time allows it. `before` is the
// state's time ahead of this step's advance, which the exit test needs to see a crossing.
bool Animator::TryTransition(const AnimatorController::Transition& transition, Playback& playback,
                             const AnimatorController::State& current, float before)
{
    // The conditions first: a flag read settles most transitions sooner than the exit time.
    for (const auto& condition : transition.conditions)
        if (!Holds(condition)) return false;
    if (!ExitTimeReached(transition, current, before, playback.time)) return false;
    // Triggers are lowered only now that the transition is certain, so one set early waits for the
    // exit time. Parameters are shared by the layers, so later layers in the same step find it
    // lowered.
    for (const auto& condition : transition.conditions)
        if (controller_->parameters[static_cast<std::size_t>(condition.parameter)].type == Type::Trigger)
            values_[static_cast<std::size_t>(condition.parameter)].flag = false;
    Begin(playback, transition.to, transition.duration, 0.0f);
    return true;
}

// Starts at most one transition for a layer, those from any state first. Step calls it only while
// the layer has no blend.
void Animator::TryTransitions(int layerIndex, float before)
{
    const auto& layer = controller_->layers[static_cast<std::size_t>(layerIndex)];
    const Routes& routes = routes_[static_cast<std::size_t>(layerIndex)];
    Playback& playback = layers_[static_cast<std::size_t>(layerIndex)];
    const auto& current = layer.states[static_cast<std::size_t>(playback.state)];
    for (const int index : routes.fromAny) {
        const auto& transition = layer.transitions[static_cast<std::size_t>(index)];
        // Without this, a transition from any state whose conditions stay true would restart its
        // own target again and again.
        if (transition.to == playback.state && !transition.canTransitionToSelf) continue;
        if (TryTransition(transition, playback, current, before)) return;
    }
    for (const int index : routes.fromState[static_cast<std::size_t>(playback.state)])
        if (TryTransition(layer.transitions[static_cast<std::size_t>(index)], playback, current, before)) return;
}

void Animator::Step(float deltaTime)
{
    if (!controller_) return;
    // The animator's speed scales the blends as well as the clips: at speed 2 a blend of 0.5 takes
    // 0.25 seconds.
    const float step = deltaTime * speed;
    finished_.clear();
    for (int index = 0; index < layerCount(); ++index) {
        const auto& layer = controller_->layers[static_cast<std::size_t>(index)];
        Playback& playback = layers_[static_cast<std::size_t>(index)];
        // Kept before Advance changes the time, for the exit tests.
        const float before = playback.time;
        Advance(layer.states[static_cast<std::size_t>(playback.state)], playback.time, step);
        if (playback.next < 0) {
            TryTransitions(index, before);
            continue;
        }
        // Blends run to their end without being cut short by other transitions.
        Advance(layer.states[static_cast<std::size_t>(playback.next)], playback.nextTime, step);
        playback.elapsed += step;
        // A blend of 0.25 with steps of 0.1 ends on the third. The target becomes the current
        // state with the time it has reached, so the motion does not jump back. Its transitions
        // are first tried in the next Step.
        if (playback.elapsed >= playback.duration) {
            playback.state = playback.next;
            playback.time = playback.nextTime;
            playback.next = -1;
        }
    }
    if (finished_.empty()) return;
    // Copied first: a listener may change the controller and with it the names pointed to.
    std::vector<std::string> names;
    // Listeners run after all layers have moved, so one that calls Play or SetTrigger does not
    // disturb a half-done step.
    names.reserve(finished_.size());
    for (const std::string* name : finished_) names.push_back(*name);
    // They are told the state's name only, once for each finished pass, in layer order.
    for (const std::string& name : names) onStateFinished.Invoke(name);
}

// Lists what a data file may set. Parameter values and layer weights are not among them; Bind
// takes those from the controller.
void Animator::Describe(FieldList<Animator> fields)
{
    fields.Field("controller", &Animator::controller_)
        .Field("speed", &Animator::speed)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Field("updateMode", &Animator::updateMode);
}

} // namespace engine
