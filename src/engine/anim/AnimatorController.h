#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

// When a transition may be taken, tested against one parameter. If / IfNot test a bool (If also
// a trigger); Greater and Less a float or int; Equals and NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// The states and transitions of an animated object, as data. Files live under content/Animators/
// and are shared by every animator that names them:
//
//   { "parameters": [ { "name": "Shoot", "type": "Trigger" }, { "name": "Speed", "type": "Float", "default": 0 } ],
//     "layers": [ { "name": "Base", "weight": 1, "defaultState": "Idle",
//       "states": [ { "name": "Idle", "length": 1.2, "loop": true },
//                   { "name": "Run", "length": 0.8, "loop": true, "speed": 1, "speedParameter": "Speed" },
//                   { "name": "Fire", "length": 0.3 } ],
//       "transitions": [
//         { "from": "Idle", "to": "Run", "conditions": [ { "parameter": "Speed", "mode": "Greater", "threshold": 0.1 } ] },
//         { "from": "Any", "to": "Fire", "duration": 0.05, "conditions": [ { "parameter": "Shoot" } ] },
//         { "from": "Fire", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1 } ] } ] }
//
// A condition's mode defaults to If. exitTime is in normalised time of the source state; duration
// is the blend in seconds. Transitions are tried in file order, those from "Any" first.
class AnimatorController {
public:
    static constexpr int kAnyState = -1;

    struct Parameter {
        std::string name;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    struct Condition {
        int parameter = 0;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float duration = 0.0f;
        bool canTransitionToSelf = false;
    };
    struct State {
        std::string name;
        float length = 1.0f;
        bool loop = false;
        float speed = 1.0f;
        int speedParameter = -1; // a float parameter that multiplies the speed, or -1
    };
    struct Layer {
        std::string name;
        float weight = 1.0f;
        std::vector<State> states;
        int defaultState = 0;
        std::vector<Transition> transitions;

        int FindState(std::string_view stateName) const;
    };

    // The controller at a resource path ("Animators/Soldier", read from "Animators/Soldier.json"),
    // loaded once and shared. A missing or malformed file is logged with the file and the field and
    // gives nullptr.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path);
    static void ClearCache();
    // Throws JsonError naming `source` and the field for anything malformed.
    static AnimatorController Parse(std::string_view text, std::string_view source);

    int FindParameter(std::string_view parameterName) const;

    std::string path;
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
};

} // namespace engine
