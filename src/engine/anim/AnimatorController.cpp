/*
 * Turns a controller's JSON text into an AnimatorController whose names have been resolved to
 * indices, and keeps loaded controllers in a cache shared by all callers. Load looks in the cache,
 * reads the file and hands its text to Parse, which reads the parameters first and then each layer
 * with its states, default state and transitions. That order matters, because a later part refers
 * to earlier ones by name and is stored with their index. Each JSON object is read through a
 * Fields wrapper that checks keys, kinds and ranges. The first problem ends the parse with an
 * exception, which Load turns into a log line and nullptr.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"
#include "engine/data/JsonError.h"
#include "engine/data/JsonReader.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_map>

namespace engine {

namespace {
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Being local to the function, the map is built on first use, so a Load during static
// initialisation finds it ready.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& Cache()
{
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

// Reads the members of one JSON object of the file, refusing keys it does not know; failures name
// the field by its path in the file ("layers[0].transitions[2].exitTime").
class Fields {
public:
    // Keeps references to the object and the context, so both must outlive the wrapper. The list
    // of known keys is used only in this constructor and is not stored, because its backing array
    // ends with the calling expression. path_ is set before the body runs, so Fail can already
    // name the field.
    Fields(const JsonValue& object, LoadContext& context, std::string path, std::initializer_list<std::string_view> known)
        : object_(object), context_(context), path_(std::move(path))
    {
        if (!object.IsObject()) Fail(object, "", fmt::format("expected an object, found {}", object.KindName()));
        for (const auto& [key, value] : object.members())
            if (std::find(known.begin(), known.end(), key) == known.end()) Fail(value, key, "unknown field");
    }

    // With the path "layers[0]" and the key "name" this gives "layers[0].name"; at the top level,
    // where the path is empty, it gives just "name".
    std::string Join(std::string_view key) const { return path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key); }

    [[noreturn]] void Fail(const JsonValue& at, std::string_view key, std::string_view reason) const
    {
        // Held in a named local so that it still exists when the context's Fail runs. An empty key
        // blames the object itself rather than one of its members.
        auto scope = context_.FieldScope(key.empty() ? path_ : Join(key));
        context_.Fail(at, reason);
    }

    // A missing key has no value to point at, so the failure is placed at the enclosing object
    // while the path still names the key.
    const JsonValue& Required(std::string_view key) const
    {
        const JsonValue* value = object_.Find(key);
        if (!value) Fail(object_, key, "is required");
        return *value;
    }

    std::string String(std::string_view key) const
    {
        const JsonValue& value = Required(key);
        if (!value.IsString() || value.AsString().empty())
            Fail(value, key, fmt::format("expected a non-empty string, found {}", value.KindName()));
        return value.AsString();
    }

    // A missing key gives the fallback as it is, without a range check. The range is tested on the
    // double, before narrowing, so 1e39 is refused instead of being cast to a float that cannot
    // hold it.
    float Number(std::string_view key, float fallback, float min, float max) const
    {
        const JsonValue* value = object_.Find(key);
        if (!value) return fallback;
        if (!value->IsNumber()) Fail(*value, key, fmt::format("expected a number, found {}", value->KindName()));
        const double number = value->AsDouble();
        if (number < min || number > max) Fail(*value, key, fmt::format("{} is outside {}..{}", number, min, max));
        return static_cast<float>(number);
    }

    bool Bool(std::string_view key, bool fallback) const
    {
        const JsonValue* value = object_.Find(key);
        if (!value) return fallback;
        if (!value->IsBool()) Fail(*value, key, fmt::format("expected true or false, found {}", value->KindName()));
        return value->AsBool();
    }

    const std::vector<JsonValue>& Array(std::string_view key, bool required) const
    {
        // Gives the function something lasting to refer to when an optional array is absent;
        // callers then see the same thing as for an empty array and their loops do nothing.
        static const std::vector<JsonValue> none;
        const JsonValue* value = object_.Find(key);
        if (!value) {
            if (required) Fail(object_, key, "is required");
            return none;
        }
        if (!value->IsArray()) Fail(*value, key, fmt::format("expected an array, found {}", value->KindName()));
        return value->items();
    }

    // Names must match exactly, including case. A value that is not a string skips the loop and
    // ends in the same failure as an unknown name, which lists every accepted one. No return
    // follows, since Fail does not come back.
    template <class E, std::size_t N>
    E Choice(std::string_view key, E fallback, const std::pair<std::string_view, E> (&choices)[N]) const
    {
        const JsonValue* value = object_.Find(key);
        if (!value) return fallback;
        if (value->IsString())
            for (const auto& [name, choice] : choices)
                if (value->AsString() == name) return choice;
        std::string names;
        for (const auto& choice : choices) names += fmt::format("{}{}", names.empty() ? "" : ", ", choice.first);
        Fail(*value, key, fmt::format("expected one of {}", names));
    }

    // For callers that must tell an absent key from one that spells out the fallback.
    const JsonValue& object() const { return object_; }

private:
    const JsonValue& object_;
    LoadContext& context_;
    std::string path_;
};

constexpr std::pair<std::string_view, Type> kTypes[] = {
    {"Float", Type::Float}, {"Int", Type::Int}, {"Bool", Type::Bool}, {"Trigger", Type::Trigger}};
constexpr std::pair<std::string_view, Mode> kModes[] = {{"If", Mode::If},         {"IfNot", Mode::IfNot},
                                                        {"Greater", Mode::Greater}, {"Less", Mode::Less},
                                                        {"Equals", Mode::Equals},   {"NotEqual", Mode::NotEqual}};

// Decides at load time which comparisons make sense for a parameter. Since a condition's mode
// falls back to If, one on a Float or Int parameter has to give its mode: leaving it out is
// refused here.
bool ModeFits(Type type, Mode mode)
{
    switch (type) {
    case Type::Trigger: return mode == Mode::If;
    case Type::Bool: return mode == Mode::If || mode == Mode::IfNot;
    case Type::Float: return mode == Mode::Greater || mode == Mode::Less;
    case Type::Int: return mode == Mode::Greater || mode == Mode::Less || mode == Mode::Equals || mode == Mode::NotEqual;
    }
    return false;
}

// The type is read before the default because it decides what kind of default is accepted. Without
// a default, the zero or false from the Parameter struct stays.
AnimatorController::Parameter ReadParameter(const Fields& fields)
{
    AnimatorController::Parameter parameter;
    parameter.name = fields.String("name");
    parameter.type = fields.Choice("type", Type::Float, kTypes);
    const JsonValue* value = fields.object().Find("default");
    if (!value) return parameter;
    switch (parameter.type) {
    case Type::Float: parameter.defaultFloat = fields.Number("default", 0.0f, -3.4e38f, 3.4e38f); break;
    case Type::Int:
        // IsInteger comes first, so AsInt64 is only asked of whole numbers. The bound is
        // symmetric: -2147483647 is accepted and -2147483648 is not.
        if (!value->IsInteger() || std::llabs(value->AsInt64()) > 2147483647)
            fields.Fail(*value, "default", "expected a whole number");
        parameter.defaultInt = static_cast<int>(value->AsInt64());
        break;
    case Type::Bool: parameter.defaultBool = fields.Bool("default", false); break;
    case Type::Trigger: fields.Fail(*value, "default", "a trigger has no default; it starts unset");
    }
    return parameter;
}

// The controller's parameters must be complete by now, since the name is turned into an index into
// them.
AnimatorController::Condition ReadCondition(const Fields& fields, const AnimatorController& controller)
{
    AnimatorController::Condition condition;
    const JsonValue& name = fields.Required("parameter");
    // A value that is not a string and a name that is unknown both become -1, so one check covers
    // them.
    condition.parameter = name.IsString() ? controller.FindParameter(name.AsString()) : -1;
    if (condition.parameter < 0) fields.Fail(name, "parameter", "names no parameter of this controller");
    const Type type = controller.parameters[static_cast<std::size_t>(condition.parameter)].type;
    condition.mode = fields.Choice("mode", Mode::If, kModes);
    // Points at the mode when the file gives one, otherwise at the whole condition, as the
    // fallback If may be what does not fit.
    if (!ModeFits(type, condition.mode))
        fields.Fail(fields.object().Find("mode") ? *fields.object().Find("mode") : fields.object(), "mode",
                    "this mode does not apply to the parameter's type");
    condition.threshold = fields.Number("threshold", 0.0f, -3.4e38f, 3.4e38f);
    // The fallback threshold 0 is whole, so reaching the failure means the key is present and the
    // Find below cannot give null. A threshold of 2.5 on an Int parameter is refused.
    if (type == Type::Int && condition.threshold != std::floor(condition.threshold))
        fields.Fail(*fields.object().Find("threshold"), "threshold", "an int parameter is compared with a whole number");
    return condition;
}

// The layer's states must already be read. "Any" is special only where anyAllowed is set;
// elsewhere it is looked up like any other name. It has to return before the lookup's check,
// because kAnyState is -1, the same number that marks a failed search.
int ReadStateName(const Fields& fields, std::string_view key, const AnimatorController::Layer& layer, bool anyAllowed)
{
    const JsonValue& value = fields.Required(key);
    if (value.IsString() && anyAllowed && value.AsString() == "Any") return AnimatorController::kAnyState;
    const int state = value.IsString() ? layer.FindState(value.AsString()) : -1;
    if (state < 0) fields.Fail(value, key, "names no state of this layer");
    return state;
}

// Works in two passes over the layer: all states first, then the default state and the
// transitions, so a transition may name a state listed anywhere in the array.
AnimatorController::Layer ReadLayer(const Fields& fields, LoadContext& context, const AnimatorController& controller)
{
    AnimatorController::Layer layer;
    layer.name = fields.String("name");
    layer.weight = fields.Number("weight", 1.0f, 0.0f, 1.0f);
    const auto& states = fields.Array("states", true);
    if (states.empty()) fields.Fail(fields.Required("states"), "states", "a layer needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        const Fields state(states[i], context, fields.Join(fmt::format("states[{}]", i)),
                           {"name", "length", "loop", "speed", "speedParameter"});
        AnimatorController::State read;
        read.name = state.String("name");
        // Checked before the state is added, so it is compared only with earlier ones. Names must
        // be unique because FindState gives the first match and a second would never be found.
        if (layer.FindState(read.name) >= 0) state.Fail(state.Required("name"), "name", "another state has this name");
        read.length = state.Number("length", 1.0f, 0.001f, 3600.0f);
        read.loop = state.Bool("loop", false);
        // Zero and negative speeds are accepted, unlike the length, which must be above zero.
        read.speed = state.Number("speed", 1.0f, -100.0f, 100.0f);
        if (const JsonValue* parameter = states[i].Find("speedParameter")) {
            // Stays -1 when the name is unknown or not a string; that is tested before the index
            // is used to look at the type.
            read.speedParameter = parameter->IsString() ? controller.FindParameter(parameter->AsString()) : -1;
            if (read.speedParameter < 0 ||
                controller.parameters[static_cast<std::size_t>(read.speedParameter)].type != Type::Float)
                state.Fail(*parameter, "speedParameter", "names no float parameter of this controller");
        }
        layer.states.push_back(std::move(read));
    }
    // Falls back to index 0, the first state listed, which exists because an empty array was
    // refused above.
    layer.defaultState = fields.object().Find("defaultState") ? ReadStateName(fields, "defaultState", layer, false) : 0;

    const auto& transitions = fields.Array("transitions", false);
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const Fields transition(transitions[i], context, fields.Join(fmt::format("transitions[{}]", i)),
                                {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"});
        AnimatorController::Transition read;
        read.from = ReadStateName(transition, "from", layer, true);
        read.to = ReadStateName(transition, "to", layer, false);
        read.hasExitTime = transition.Bool("hasExitTime", false);
        read.exitTime = transition.Number("exitTime", 1.0f, 0.0f, 1000.0f);
        read.duration = transition.Number("duration", 0.0f, 0.0f, 3600.0f);
        read.canTransitionToSelf = transition.Bool("canTransitionToSelf", false);
        const auto& conditions = transition.Array("conditions", false);
        for (std::size_t c = 0; c < conditions.size(); ++c) {
            const Fields condition(conditions[c], context, transition.Join(fmt::format("conditions[{}]", c)),
                                   {"parameter", "mode", "threshold"});
            read.conditions.push_back(ReadCondition(condition, controller));
        }
        // Such a transition would be taken on every frame; it is always a mistake in the file.
        if (read.conditions.empty() && !read.hasExitTime)
            transition.Fail(transitions[i], "", "a transition needs conditions or an exit time");
        layer.transitions.push_back(std::move(read));
    }
    return layer;
}
} // namespace

// The index found is what transitions and defaultState store, so the order of states must not
// change once a layer has been read.
int AnimatorController::Layer::FindState(std::string_view stateName) const
{
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

// Leaves the controller's path empty; Load fills it in. The parsed root stays in a local for the
// whole call because the wrappers below refer into it.
AnimatorController AnimatorController::Parse(std::string_view text, std::string_view source)
{
    LoadContext context{std::string(source)};
    const JsonValue root = JsonReader::Parse(text, source);
    const Fields top(root, context, "", {"parameters", "layers"});
    AnimatorController controller;

    const auto& parameters = top.Array("parameters", false);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Fields parameter(parameters[i], context, fmt::format("parameters[{}]", i), {"name", "type", "default"});
        Parameter read = ReadParameter(parameter);
        if (controller.FindParameter(read.name) >= 0)
            parameter.Fail(parameter.Required("name"), "name", "another parameter has this name");
        controller.parameters.push_back(std::move(read));
    }

    const auto& layers = top.Array("layers", true);
    if (layers.empty()) top.Fail(*root.Find("layers"), "layers", "a controller needs at least one layer");
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const Fields layer(layers[i], context, fmt::format("layers[{}]", i),
                           {"name", "weight", "defaultState", "states", "transitions"});
        // Passes the controller while its layers are still being filled; ReadLayer uses only its
        // parameters, which are complete.
        controller.layers.push_back(ReadLayer(layer, context, controller));
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path)
{
    // The resource root is part of the key, so the same path under another root is a separate
    // entry. The newline keeps the two parts from running together: "a" with "bc" and "ab" with
    // "c" would otherwise give the same key.
    const std::string key = Resources::root().string() + '\n' + std::string(path);
    auto& cache = Cache();
    if (const auto found = cache.find(key); found != cache.end()) return found->second;
    const std::string file = std::string(path) + ".json";
    const auto text = Resources::ReadText(file);
    // Failures are not cached, so a later Load of the same path reads the file again and logs
    // again if it still fails.
    if (!text) {
        Log::Error("AnimatorController: no controller at '{}' ({} is missing)", path, file);
        return nullptr;
    }
    try {
        // Held as non-const just long enough to set its path; the cache and the caller then get it
        // as const, since the one object is shared.
        auto controller = std::make_shared<AnimatorController>(Parse(*text, file));
        controller->path = std::string(path);
        cache.emplace(key, controller);
        return controller;
    } catch (const JsonError& error) {
        Log::Error("AnimatorController: {}", error.what());
        return nullptr;
    }
}

// Drops only the cache's own references. Whoever still holds a controller keeps it, and the next
// Load of that path makes a new object.
void AnimatorController::ClearCache() { Cache().clear(); }

} // namespace engine
